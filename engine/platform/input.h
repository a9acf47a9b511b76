/*
 * Turns press and release events into held state, which lasts across frames, and into edges, which
 * last for one. Events are fed in first, the getters are read during the frame, and endFrame()
 * then drops edges, scroll and text. Calling endFrame() before the readers have run would lose
 * that frame's input.
 */
#pragma once
// Input state for one frame, fed by the backend (or by tests).
#include <array>
#include <string>
#include <unordered_set>

#include "engine/core/math.h"

namespace engine {

// clang-format off
enum class Key {
    Unknown, Escape, Return, Backspace, Tab, Space, Delete, Left, Right, Up, Down, Home, End,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Count
};
// clang-format on

class Input {
public:
    // Screen pixels, origin bottom-left, y up.
    Vec2 mousePosition() const { return mouse_; }
    Vec2 mouseScrollDelta() const { return scroll_; }
    bool mousePresent() const { return mousePresent_; }
    // The range test comes before the indexing, so an unknown button reads as not pressed.
    bool getMouseButton(int b) const { return b >= 0 && b < 3 && held_[b]; }
    bool getMouseButtonDown(int b) const { return b >= 0 && b < 3 && down_[b]; }
    bool getMouseButtonUp(int b) const { return b >= 0 && b < 3 && up_[b]; }
    bool getKey(Key k) const { return keysHeld_.count(k) > 0; }
    bool getKeyDown(Key k) const { return keysDown_.count(k) > 0; }
    bool getKeyUp(Key k) const { return keysUp_.count(k) > 0; }
    // A key or button still down from an earlier frame does not count.
    bool anyKeyDown() const { return !keysDown_.empty() || down_[0] || down_[1] || down_[2]; }
    // UTF-8 text typed this frame.
    const std::string& inputString() const { return text_; }

    // Feeding, by the backend or a test script.
    void setMousePosition(Vec2 p) {
        mouse_ = p;
        mousePresent_ = true;
    }
    void pressMouse(int b) {
        if (b >= 0 && b < 3) {
            // Only the change from up to down makes an edge, so repeated presses of a held button
            // add none. A press and release within one frame leave down and up both true and held
            // false, so a quick click is still seen.
            if (!held_[b]) down_[b] = true;
            held_[b] = true;
        }
    }
    void releaseMouse(int b) {
        if (b >= 0 && b < 3) {
            if (held_[b]) up_[b] = true;
            held_[b] = false;
        }
    }
    void addScroll(Vec2 d) { scroll_ += d; }
    void pressKey(Key k) {
        if (!keysHeld_.count(k)) keysDown_.insert(k);
        keysHeld_.insert(k);
    }
    void releaseKey(Key k) {
        // erase() returns 0 for a key that was not held, so a stray release makes no edge.
        if (keysHeld_.erase(k)) keysUp_.insert(k);
    }
    void addText(const std::string& utf8) { text_ += utf8; }
    // Clears the per-frame edges; called after each frame.
    void endFrame() {
        // Held keys, held buttons and the mouse position must survive this.
        down_ = {};
        up_ = {};
        scroll_ = {};
        keysDown_.clear();
        keysUp_.clear();
        text_.clear();
    }

private:
    Vec2 mouse_;
    Vec2 scroll_;
    bool mousePresent_ = false;
    std::array<bool, 3> held_{}, down_{}, up_{};
    std::unordered_set<Key> keysHeld_, keysDown_, keysUp_;
    std::string text_;
};

}  // namespace engine
