#pragma once
// A callable kept in a fixed buffer inside its owner, so tween records hold their getters and
// callbacks without a heap allocation; only callables larger than the buffer go to the heap.
// Records never move, so neither does this.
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
    ~InlineFunction() { reset(); }

    template <class F>
    void emplace(F&& fn) {
        using Fn = std::decay_t<F>;
        reset();
        if constexpr (sizeof(Fn) <= Size && alignof(Fn) <= alignof(std::max_align_t)) {
            ::new (static_cast<void*>(buf_)) Fn(std::forward<F>(fn));
            call_ = [](void* b, A... a) -> R { return (*std::launder(static_cast<Fn*>(b)))(std::forward<A>(a)...); };
            if constexpr (!std::is_trivially_destructible_v<Fn>)
                destroy_ = [](void* b) { std::launder(static_cast<Fn*>(b))->~Fn(); };
        } else {
            ::new (static_cast<void*>(buf_)) Fn*(new Fn(std::forward<F>(fn)));
            call_ = [](void* b, A... a) -> R { return (**static_cast<Fn**>(b))(std::forward<A>(a)...); };
            destroy_ = [](void* b) { delete *static_cast<Fn**>(b); };
        }
    }

    explicit operator bool() const { return call_ != nullptr; }
    R operator()(A... a) const { return call_(const_cast<unsigned char*>(buf_), std::forward<A>(a)...); }

    void reset() {
        if (destroy_) destroy_(buf_);
        call_ = nullptr;
        destroy_ = nullptr;
    }

private:
    R (*call_)(void*, A...) = nullptr;
    void (*destroy_)(void*) = nullptr;
    alignas(std::max_align_t) unsigned char buf_[Size];
};

}  // namespace engine::detail
