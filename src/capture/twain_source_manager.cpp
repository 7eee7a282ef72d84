/*
 * Drives a TWAIN data source manager through its single DSM_Entry function. Every public call
 * builds a ManagerSession on the calling thread. The session loads the manager library, creates a
 * hidden popup window as parent and opens the manager; its destructor undoes this in reverse,
 * closing any opened source first. Scan then opens the named source, sets optional capabilities
 * and enables the source. It pumps this thread's messages through the source until a transfer is
 * ready, a close is requested or the request is cancelled. It takes one native-transfer page,
 * which BmpFileFromPackedDib turns into BMP file bytes.
 */
#include "capture/twain_source_manager.h"

#include "capture/twain_protocol.h"

#include <cstring>
#include <memory>

namespace {

// The longest wait for messages between checks of the cancel callback, so a cancel is seen within
// about this long plus the time spent handling queued messages.
constexpr DWORD kCancelPollMs = 100;

// One opening of the manager: the library, a hidden parent window and the application's identity.
class ManagerSession {
public:
    ManagerSession() {
        // The newer manager library is tried first; the older one is loaded only when the first
        // cannot be.
        library_ = LoadLibraryW(L"TWAINDSM.dll");
        if (library_ == nullptr) {
            library_ = LoadLibraryW(L"twain_32.dll");
        }
        if (library_ == nullptr) {
            error = "TWAIN kaynak yöneticisi (TWAINDSM.dll) bulunamadı.";
            return;
        }
        // GetProcAddress yields a generic function pointer, and the detour through void* converts
        // it to the manager's entry type. A missing export leaves entry_ null, which the check
        // below turns into the open error.
        entry_ =
            reinterpret_cast<twain::Entry>(reinterpret_cast<void*>(GetProcAddress(library_, "DSM_Entry")));
        window_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        // The application's identity must be filled before the first call, because call() passes
        // app_ as the origin of every request.
        app_.version = {2, 1, 2, 1, "2.1"};
        app_.protocolMajor = 1;
        app_.protocolMinor = 9;
        app_.supportedGroups = twain::DgControl | twain::DgImage;
        // strncpy copies at most size-1 bytes, and the zero-initialised app_ keeps the last byte
        // as the terminator.
        std::strncpy(app_.manufacturer, "Vizor", sizeof app_.manufacturer - 1);
        std::strncpy(app_.productFamily, "Vizor", sizeof app_.productFamily - 1);
        std::strncpy(app_.productName, "Vizor", sizeof app_.productName - 1);
        // The short-circuit keeps call() from running with a null entry. Any failure leaves open_
        // false, so ready() reports it, and the destructor skips the close but still frees the
        // window and library.
        if (entry_ == nullptr || window_ == nullptr ||
            call(nullptr, twain::DgControl, twain::DatParent, twain::MsgOpenManager, &window_) !=
                twain::RcSuccess) {
            error = "TWAIN kaynak yöneticisi açılamadı.";
            return;
        }
        open_ = true;
    }

    // The order matters: the source closes before the manager, and the manager closes before its
    // parent window is destroyed and its library unloaded.
    ~ManagerSession() {
        closeSource();
        if (open_) {
            call(nullptr, twain::DgControl, twain::DatParent, twain::MsgCloseManager, &window_);
        }
        if (window_ != nullptr) {
            DestroyWindow(window_);
        }
        if (library_ != nullptr) {
            FreeLibrary(library_);
        }
    }
    ManagerSession(const ManagerSession&) = delete;
    ManagerSession& operator=(const ManagerSession&) = delete;

    bool ready() const { return open_; }

    // Valid only on a ready session, since entry_ may be null otherwise; every caller checks
    // ready() or open_ first.
    std::uint16_t call(twain::Identity* destination, std::uint32_t group, std::uint16_t data,
                       std::uint16_t message, void* payload) {
        return entry_(&app_, destination, group, data, message, payload);
    }
    // Addresses the source picked by openSource(), whose identity the manager filled in during the
    // open.
    std::uint16_t toSource(std::uint32_t group, std::uint16_t data, std::uint16_t message, void* payload) {
        return call(&source_, group, data, message, payload);
    }

    // Enumerates with GetFirst, then GetNext, until the manager answers anything but success,
    // which ends the list. The identity is zeroed before each next request so that no fields carry
    // over.
    std::vector<twain::Identity> sources() {
        std::vector<twain::Identity> found;
        twain::Identity identity{};
        std::uint16_t message = twain::MsgGetFirst;
        while (call(nullptr, twain::DgControl, twain::DatIdentity, message, &identity) == twain::RcSuccess) {
            found.push_back(identity);
            identity = {};
            message = twain::MsgGetNext;
        }
        return found;
    }

    // Opens the first source whose product name matches byte for byte. A name that matches none
    // returns false and leaves sourceOpen_ as it was.
    bool openSource(const std::string& productName) {
        for (twain::Identity identity : sources()) {
            if (productName == identity.productName) {
                source_ = identity;
                sourceOpen_ = call(nullptr, twain::DgControl, twain::DatIdentity, twain::MsgOpenSource,
                                   &source_) == twain::RcSuccess;
                return sourceOpen_;
            }
        }
        return false;
    }

    // Closes only a source this session opened, so the destructor's call does nothing after an
    // explicit close or a failed open.
    void closeSource() {
        if (sourceOpen_) {
            call(nullptr, twain::DgControl, twain::DatIdentity, twain::MsgCloseSource, &source_);
            sourceOpen_ = false;
        }
    }

    HWND window() const { return window_; }

    // Filled only by the constructor, and only when ready() is false.
    std::string error;

private:
    HMODULE library_ = nullptr;
    twain::Entry entry_ = nullptr;
    HWND window_ = nullptr;
    twain::Identity app_{};
    twain::Identity source_{};
    bool open_ = false;
    bool sourceOpen_ = false;
};

// A capability holding one value; the container belongs to the caller while it is set.
bool setOneValue(ManagerSession& session, std::uint16_t cap, std::uint16_t type, std::uint32_t value) {
    // The capability value travels in a movable, zero-filled global block. The block is freed
    // whatever the source answers, since after MsgSet it stays the caller's.
    HGLOBAL container = GlobalAlloc(GHND, sizeof(twain::OneValue));
    if (container == nullptr) {
        return false;
    }
    auto* one = static_cast<twain::OneValue*>(GlobalLock(container));
    one->itemType = type;
    one->item = value;
    GlobalUnlock(container);
    twain::Capability capability{cap, twain::ConOneValue, container};
    const bool set = session.toSource(twain::DgControl, twain::DatCapability, twain::MsgSet, &capability) ==
                     twain::RcSuccess;
    GlobalFree(container);
    return set;
}

// Builds a TWAIN fixed-point value with the given whole part and a zero fraction, then copies its
// raw bytes into the 32-bit item a OneValue holds; for example, 300 gives whole 300 and fraction
// 0.
std::uint32_t fix32(int whole) {
    twain::Fix32 value{static_cast<std::int16_t>(whole), 0};
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    return bits;
}

// On MsgGet the source allocates the container and the caller frees it, whatever its type. Only an
// enumeration of Fix32 items is read, keeping each whole part and dropping the fraction. A range
// or a single value yields an empty list, which callers read as no list offered.
std::vector<int> enumeratedResolutions(ManagerSession& session) {
    twain::Capability capability{twain::CapXResolution, 0, nullptr};
    std::vector<int> values;
    if (session.toSource(twain::DgControl, twain::DatCapability, twain::MsgGet, &capability) !=
            twain::RcSuccess ||
        capability.container == nullptr) {
        return values;
    }
    const auto* list = static_cast<const twain::Enumeration*>(GlobalLock(capability.container));
    if (capability.conType == twain::ConEnumeration && list->itemType == twain::TypeFix32) {
        const auto* items = reinterpret_cast<const twain::Fix32*>(list->itemList);
        for (std::uint32_t i = 0; i < list->numItems; ++i) {
            values.push_back(items[i].whole);
        }
    }
    GlobalUnlock(capability.container);
    GlobalFree(capability.container);
    return values;
}

// The page of a native transfer, after which the source is told the transfers are over.
TwainPage transferPage(ManagerSession& session) {
    // The image is taken only when the transfer reports done. A cancel is not an error and leaves
    // the page empty. EndTransfer is sent in every case, and if pages remain pending the rest are
    // reset, so a scan yields at most one page.
    TwainPage page;
    HGLOBAL bitmap = nullptr;
    const std::uint16_t result =
        session.toSource(twain::DgImage, twain::DatImageNativeTransfer, twain::MsgGet, &bitmap);
    if (result == twain::RcTransferDone && bitmap != nullptr) {
        const auto* dib = static_cast<const std::uint8_t*>(GlobalLock(bitmap));
        // GlobalSize gives the block's allocated size, which may exceed the bitmap itself; the
        // converter copies all of it.
        page.bmpFile = BmpFileFromPackedDib(dib, GlobalSize(bitmap));
        GlobalUnlock(bitmap);
        GlobalFree(bitmap);
        if (page.bmpFile.empty()) {
            page.error = "Tarayıcıdan gelen resim okunamadı.";
        }
    } else if (result != twain::RcCancel) {
        page.error = "Tarayıcıdan resim alınamadı.";
    }
    twain::PendingTransfers pending{};
    session.toSource(twain::DgControl, twain::DatPendingTransfers, twain::MsgEndTransfer, &pending);
    if (pending.count != 0) {
        session.toSource(twain::DgControl, twain::DatPendingTransfers, twain::MsgReset, &pending);
    }
    return page;
}

// Passes this thread's messages through the source until it has a page, asks to close, or the
// request is cancelled.
TwainPage waitForPage(ManagerSession& session, const std::function<bool()>& cancelled) {
    // While the source is enabled, its events arrive in this thread's message queue. Each message
    // is offered to the source first, and only the ones it does not claim are translated and
    // dispatched normally.
    while (true) {
        if (cancelled && cancelled()) {
            return {};
        }
        // Returns when input arrives or the poll interval ends, so cancel is checked regularly
        // even when the queue is idle.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kCancelPollMs, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            twain::Event event{&message, 0};
            if (session.toSource(twain::DgControl, twain::DatEvent, twain::MsgProcessEvent, &event) !=
                twain::RcSourceEvent) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
                continue;
            }
            // Other source events are dropped and pumping goes on.
            if (event.message == twain::MsgTransferReady) {
                return transferPage(session);
            }
            if (event.message == twain::MsgCloseRequest) {
                // An empty page with no bytes and no error, as with a cancel.
                return {};
            }
        }
    }
}

} // namespace

// error is written only when the manager cannot be opened. An empty list with error untouched
// means the manager knows no sources.
std::vector<TwainSource> TwainSourceManager::Sources(std::string* error) {
    ManagerSession session;
    std::vector<TwainSource> found;
    if (!session.ready()) {
        *error = session.error;
        return found;
    }
    for (const twain::Identity& identity : session.sources()) {
        found.push_back({identity.manufacturer, identity.productName});
    }
    return found;
}

// When the manager did not open, the session's own error is reported; otherwise the failure is
// that the named source would not open.
std::vector<int> TwainSourceManager::XResolutions(const std::string& productName, std::string* error) {
    ManagerSession session;
    if (!session.ready() || !session.openSource(productName)) {
        *error = session.ready() ? "Tarayıcı açılamadı: " + productName : session.error;
        return {};
    }
    return enumeratedResolutions(session);
}

TwainPage TwainSourceManager::Scan(const TwainScanRequest& request) {
    ManagerSession session;
    if (!session.ready() || !session.openSource(request.productName)) {
        return {{}, session.ready() ? "Tarayıcı açılamadı: " + request.productName : session.error};
    }
    // A source that lacks a setting scans with its own; the scan itself says whether it works.
    if (request.dpi > 0) {
        setOneValue(session, twain::CapXResolution, twain::TypeFix32, fix32(request.dpi));
        setOneValue(session, twain::CapYResolution, twain::TypeFix32, fix32(request.dpi));
    }
    if (request.borderDetectionAndDeskew) {
        setOneValue(session, twain::CapAutomaticBorderDetection, twain::TypeBool, 1);
        setOneValue(session, twain::CapAutomaticDeskew, twain::TypeBool, 1);
    }
    // Both flags are zero, so the source is enabled without showing its own interface and without
    // modality, with the hidden window as its parent.
    twain::UserInterface ui{0, 0, session.window()};
    if (session.toSource(twain::DgControl, twain::DatUserInterface, twain::MsgEnableSource, &ui) !=
        twain::RcSuccess) {
        return {{}, "Tarayıcı taramaya başlatılamadı: " + request.productName};
    }
    TwainPage page = waitForPage(session, request.cancelled);
    // Disabling follows every outcome of the wait, before the session's destructor closes the
    // source and the manager.
    session.toSource(twain::DgControl, twain::DatUserInterface, twain::MsgDisableSource, &ui);
    return page;
}

// Only the info header is checked: its size must be at least a BITMAPINFOHEADER and fit the block,
// the width must be positive and the height non-zero (a negative height means top-down rows).
// Pixels start after the header and colour table. For example, an 8-bit DIB with biClrUsed 0 and a
// 40-byte header has 256 four-byte entries, so pixels start at 40 + 1024 = 1064 and the file
// offset is 14 + 1064 = 1078.
std::vector<std::uint8_t> BmpFileFromPackedDib(const std::uint8_t* dib, std::size_t bytes) {
    BITMAPINFOHEADER header;
    if (dib == nullptr || bytes < sizeof header) {
        return {};
    }
    std::memcpy(&header, dib, sizeof header);
    if (header.biSize < sizeof header || header.biSize > bytes || header.biWidth <= 0 ||
        header.biHeight == 0) {
        return {};
    }
    std::size_t colours = header.biClrUsed;
    if (colours == 0 && header.biBitCount <= 8) {
        colours = std::size_t{1} << header.biBitCount;
    }
    std::size_t pixelsOffset = header.biSize + colours * sizeof(RGBQUAD);
    // With BI_BITFIELDS and the plain 40-byte header, three DWORD masks follow the header; larger
    // headers carry the masks inside themselves.
    if (header.biCompression == BI_BITFIELDS && header.biSize == sizeof header) {
        pixelsOffset += 3 * sizeof(DWORD);
    }
    // A block that ends at or before the pixel data holds no image.
    if (pixelsOffset >= bytes) {
        return {};
    }
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    // The file is the file header followed by the whole block, unchanged.
    file.bfSize = static_cast<DWORD>(sizeof file + bytes);
    file.bfOffBits = static_cast<DWORD>(sizeof file + pixelsOffset);
    std::vector<std::uint8_t> out(sizeof file + bytes);
    std::memcpy(out.data(), &file, sizeof file);
    std::memcpy(out.data() + sizeof file, dib, bytes);
    return out;
}
