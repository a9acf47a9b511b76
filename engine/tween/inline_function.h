#pragma once
// A move-only callable kept in a fixed buffer inside its owner, so tween records hold their
// setters and callbacks without a heap allocation; only callables larger than the buffer go to
// the heap. The call is one indirect jump, which is what the per-frame tween loop pays.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::detail {

template <class Sig, std::size_t Size>
class InlineFunction;

template <class R, class... A, std::size_t Size>
class InlineFunction<R(A...), Size> {
public:
    InlineFunction() = default;
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    InlineFunction(InlineFunction&& o) noexcept { take(o); }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        if (this != &o) {
            reset();
            take(o);
        }
        return *this;
    }
    ~InlineFunction() { reset(); }

    template <class F>
    void emplace(F&& fn) {
        using Fn = std::decay_t<F>;
        reset();
        if constexpr (fitsInline<Fn>()) {
            ::new (static_cast<void*>(buf_)) Fn(std::forward<F>(fn));
            call_ = [](void* b, A... a) -> R { return (*std::launder(static_cast<Fn*>(b)))(std::forward<A>(a)...); };
            if constexpr (!(std::is_trivially_copyable_v<Fn> && std::is_trivially_destructible_v<Fn>))
                manage_ = [](void* dst, void* src) {
                    Fn* s = std::launder(static_cast<Fn*>(src));
                    if (dst) ::new (dst) Fn(std::move(*s));
                    s->~Fn();
                };
        } else {
            Fn* heap = new Fn(std::forward<F>(fn));
            ::new (static_cast<void*>(buf_)) Fn*(heap);
            call_ = [](void* b, A... a) -> R { return (**static_cast<Fn**>(b))(std::forward<A>(a)...); };
            manage_ = [](void* dst, void* src) {
                Fn** s = static_cast<Fn**>(src);
                if (dst) ::new (dst) Fn*(*s);
                else delete *s;
            };
        }
    }

    explicit operator bool() const { return call_ != nullptr; }
    R operator()(A... a) const { return call_(const_cast<unsigned char*>(buf_), std::forward<A>(a)...); }

    void reset() {
        if (manage_) manage_(nullptr, buf_);
        call_ = nullptr;
        manage_ = nullptr;
    }

    template <class Fn>
    static constexpr bool fitsInline() {
        return sizeof(Fn) <= Size && alignof(Fn) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<Fn>;
    }

private:
    void take(InlineFunction& o) {
        call_ = o.call_;
        manage_ = o.manage_;
        if (manage_) manage_(buf_, o.buf_);
        else if (call_) __builtin_memcpy(buf_, o.buf_, Size);
        o.call_ = nullptr;
        o.manage_ = nullptr;
    }

    using Call = R (*)(void*, A...);
    using Manage = void (*)(void* dst, void* src);  // dst null: destroy src; else move src to dst
    Call call_ = nullptr;
    Manage manage_ = nullptr;
    alignas(std::max_align_t) unsigned char buf_[Size];
};

}  // namespace engine::detail
