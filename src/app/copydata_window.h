#pragma once

// Uses only the standard library and Win32, so it can be cross-built and tried under Wine on its own.

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The rendezvous other programs on Windows already use: a hidden top-level window of a known class
// that receives a picture's path by WM_COPYDATA. The path is a zero-terminated UTF-16 string. The
// sender's SendMessage returns only when the receiver has read the picture, so the receiver does its
// work before returning: the message's result is 1 when the picture was read, else 0.
class CopyDataWindow {
public:
    // Called inside the message with the path; returns whether the picture was read.
    using Receiver = std::function<bool(const std::u16string& path)>;

    // Registers the class and creates the window on the calling thread, whose message loop then
    // delivers. Null when the class is already registered by this process or the window cannot be made.
    static std::unique_ptr<CopyDataWindow> Create(const std::u16string& className, Receiver receiver);
    ~CopyDataWindow();
    CopyDataWindow(const CopyDataWindow&) = delete;
    CopyDataWindow& operator=(const CopyDataWindow&) = delete;

    // The path carried by a WM_COPYDATA payload: bytes of UTF-16 ending in a zero, with no zero
    // before the end; empty when the payload is no such path.
    static std::optional<std::u16string> PathFromPayload(const void* data, unsigned long bytes);

private:
    CopyDataWindow() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A second start: finds the window of className and hands path over, waiting until it was read.
// Empty when no such window exists; else whether the receiver read the picture.
std::optional<bool> SendPathByCopyData(const std::u16string& className, const std::u16string& path);
