/*
 * Reaches scanners through the SANE library. SaneScanner lists devices and opens one into a
 * SaneSession, which sets resolution, colour mode and the driver's border and deskew options, then
 * reads a page frame by frame into SaneFrames. SaneLibrary initialises the library once on first
 * use, and every call into it holds one process-wide mutex. Device errors raise with the device
 * name and SANE's status text, while running out of paper or a cancel gives a null image.
 */
#include "capture/sane_scanner.h"

#include "capture/image_intake.h"
#include "capture/sane_frames.h"
#include "capture/scan_resolution.h"
#include "core/eexception.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <sane/sane.h>
#include <sane/saneopts.h>

namespace {

// std::mutex is not recursive, so a method holding it must not call another that locks it.
std::mutex& saneMutex() {
    static std::mutex mutex;
    return mutex;
}

// Initialised on first use and shut down when the program ends, after every session is closed.
class SaneLibrary {
public:
    // The static inside ensure runs sane_init on the first call only; its destructor runs at
    // program exit and calls sane_exit only if init succeeded.
    static void ensure() {
        static SaneLibrary library;
        (void)library;
    }

private:
    SaneLibrary() {
        SANE_Int version = 0;
        status_ = sane_init(&version, nullptr);
    }
    ~SaneLibrary() {
        if (status_ == SANE_STATUS_GOOD) {
            sane_exit();
        }
    }
    SANE_Status status_;
};

QString statusText(SANE_Status status) {
    return QString::fromLocal8Bit(sane_strstatus(status));
}

[[noreturn]] void raiseDeviceError(const QString& what, const QString& device, SANE_Status status) {
    RaiseError(QStringLiteral("%1: %2 (%3)").arg(what, device, statusText(status)));
}

// Option names drivers use for finding the document's edges and for straightening it.
const char* const kBorderOptions[] = {"swcrop", "autocrop", "auto-crop", "auto-border", "detect-border"};
// setFlag tries every name in both lists; names the driver lacks or keeps inactive are skipped.
const char* const kDeskewOptions[] = {"swdeskew", "deskew", "auto-deskew", "autodeskew"};

class SaneSession : public ScannerSession {
public:
    // preferColour takes the mutex itself, so the session must be built while the mutex is free.
    SaneSession(SANE_Handle handle, QString device) : handle_(handle), device_(std::move(device)) {
        preferColour();
    }
    ~SaneSession() override {
        const std::lock_guard lock(saneMutex());
        sane_close(handle_);
    }

    std::vector<int> xResolutions() override {
        const std::lock_guard lock(saneMutex());
        // Prefers the horizontal resolution option when it is active, else the shared one; empty
        // when neither is.
        const int index = activeOption(SANE_NAME_SCAN_X_RESOLUTION) >= 0
                              ? activeOption(SANE_NAME_SCAN_X_RESOLUTION)
                              : activeOption(SANE_NAME_SCAN_RESOLUTION);
        if (index < 0) {
            return {};
        }
        return listOf(sane_get_option_descriptor(handle_, index));
    }

    void setResolution(int dpi) override {
        const std::lock_guard lock(saneMutex());
        // Each name the driver lacks or keeps inactive is skipped; resolution_ is stored even when
        // no option took the value, and acquire stamps it on the image.
        for (const char* name :
             {SANE_NAME_SCAN_RESOLUTION, SANE_NAME_SCAN_X_RESOLUTION, SANE_NAME_SCAN_Y_RESOLUTION}) {
            setNumber(name, dpi);
        }
        resolution_ = dpi;
    }

    void requestBorderDetectionAndDeskew() override {
        const std::lock_guard lock(saneMutex());
        for (const char* name : kBorderOptions) {
            setFlag(name);
        }
        for (const char* name : kDeskewOptions) {
            setFlag(name);
        }
    }

    QImage acquire(const ScanProgress& progress, const CancelToken& cancel) override {
        const std::lock_guard lock(saneMutex());
        // Also what stops the device when the token ends the scan half way.
        struct CancelAtEnd {
            SANE_Handle handle;
            ~CancelAtEnd() { sane_cancel(handle); }
        } cancelAtEnd{handle_};

        SaneFrames frames(kImageAllocationLimitMb * qint64(1024) * 1024);
        bool lastFrame = false;
        // A one-pass scan ends after its single frame; a multi-frame scan goes on until a frame is
        // flagged last_frame.
        while (!lastFrame) {
            // Checks run in order: the token, then starting, then reading. Any false gives a null
            // image and discards frames already read.
            if (cancel.isCancelled() || !startFrame(frames, &lastFrame) ||
                !readFrame(frames, progress, cancel)) {
                return {};
            }
        }
        QImage image = frames.image();
        if (!image.isNull() && resolution_ > 0) {
            // Dots per inch to dots per metre: 300 / 0.0254 = 11811.02, rounded to 11811.
            const int dotsPerMeter = static_cast<int>(std::lround(resolution_ / 0.0254));
            image.setDotsPerMeterX(dotsPerMeter);
            image.setDotsPerMeterY(dotsPerMeter);
        }
        return image;
    }

private:
    // Starts the next frame of the page; false when the device has no paper or was cancelled.
    bool startFrame(SaneFrames& frames, bool* lastFrame) {
        const SANE_Status started = sane_start(handle_);
        if (started == SANE_STATUS_NO_DOCS || started == SANE_STATUS_CANCELLED) {
            return false;
        }
        if (started != SANE_STATUS_GOOD) {
            raiseDeviceError(QStringLiteral("Tarama başlatılamadı"), device_, started);
        }
        SANE_Parameters parameters{};
        // Asked after starting, so the parameters describe this frame; an unknown height is left
        // to SaneFrames.
        const SANE_Status described = sane_get_parameters(handle_, &parameters);
        if (described != SANE_STATUS_GOOD) {
            raiseDeviceError(QStringLiteral("Tarayıcı görüntü bilgisi vermedi"), device_, described);
        }
        frames.beginFrame(parameters);
        *lastFrame = parameters.last_frame != SANE_FALSE;
        return true;
    }

    // Reads the frame to its end; false when the device ran out of paper or the scan was cancelled, at the
    // device or through the token.
    bool readFrame(SaneFrames& frames, const ScanProgress& progress, const CancelToken& cancel) {
        std::vector<SANE_Byte> buffer(64 * 1024);
        for (;;) {
            if (cancel.isCancelled()) {
                return false;
            }
            SANE_Int length = 0;
            const SANE_Status read =
                sane_read(handle_, buffer.data(), static_cast<SANE_Int>(buffer.size()), &length);
            if (read == SANE_STATUS_EOF) {
                return true;
            }
            // A cancel or a paper shortage at the device ends the page without an error.
            if (read == SANE_STATUS_CANCELLED || read == SANE_STATUS_NO_DOCS) {
                return false;
            }
            if (read != SANE_STATUS_GOOD) {
                raiseDeviceError(QStringLiteral("Tarama yarıda kesildi"), device_, read);
            }
            // Only the length bytes the driver reported are appended; append raises once the size
            // limit is passed.
            frames.append(buffer.data(), length);
            if (progress) {
                progress(frames.percentDone());
            }
        }
    }

    int activeOption(const char* name) const {
        SANE_Int count = 0;
        // Option 0 holds the number of options, so descriptors are searched from 1.
        if (sane_control_option(handle_, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) {
            return -1;
        }
        for (SANE_Int i = 1; i < count; ++i) {
            const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle_, i);
            if (option && option->name && std::strcmp(option->name, name) == 0) {
                // The first option with the name decides, so one that is found but inactive still
                // gives -1.
                return SANE_OPTION_IS_ACTIVE(option->cap) ? i : -1;
            }
        }
        return -1;
    }

    // Non-null only for an option that is both active and settable; *index is written either way.
    const SANE_Option_Descriptor* settable(const char* name, int* index) const {
        *index = activeOption(name);
        if (*index < 0) {
            return nullptr;
        }
        const SANE_Option_Descriptor* option = sane_get_option_descriptor(handle_, *index);
        return option && SANE_OPTION_IS_SETTABLE(option->cap) ? option : nullptr;
    }

    static std::vector<int> listOf(const SANE_Option_Descriptor* option) {
        const auto toInt = [option](SANE_Word w) {
            // Fixed-point values are rounded to whole numbers, so 299.6 becomes 300.
            return option->type == SANE_TYPE_FIXED ? static_cast<int>(std::lround(SANE_UNFIX(w))) : w;
        };
        std::vector<int> values;
        if (option->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
            const SANE_Word* words = option->constraint.word_list;
            // The first word of a word list is its count, and the values follow it.
            for (SANE_Word i = 1; i <= words[0]; ++i) {
                values.push_back(toInt(words[i]));
            }
        } else if (option->constraint_type == SANE_CONSTRAINT_RANGE) {
            const SANE_Range* range = option->constraint.range;
            // A quant of 0 means any value in the range, so it is treated as a step of 1.
            values =
                ResolutionsOfRange(toInt(range->min), toInt(range->max), std::max(1, toInt(range->quant)));
        }
        return values;
    }

    void setNumber(const char* name, int value) {
        int index = -1;
        const SANE_Option_Descriptor* option = settable(name, &index);
        // Only single-word integer or fixed options are set; any other option of the name is
        // passed over silently.
        if (!option || option->size != static_cast<SANE_Int>(sizeof(SANE_Word)) ||
            (option->type != SANE_TYPE_INT && option->type != SANE_TYPE_FIXED)) {
            return;
        }
        SANE_Word word = option->type == SANE_TYPE_FIXED ? SANE_FIX(static_cast<double>(value)) : value;
        const SANE_Status status = sane_control_option(handle_, index, SANE_ACTION_SET_VALUE, &word, nullptr);
        // Unlike setFlag, a driver that refuses the resolution stops the session with an error.
        if (status != SANE_STATUS_GOOD) {
            raiseDeviceError(QStringLiteral("Tarayıcı çözünürlüğü ayarlanamadı"), device_, status);
        }
    }

    // Device extras are wishes: a driver that refuses one scans without it.
    void setFlag(const char* name) {
        int index = -1;
        const SANE_Option_Descriptor* option = settable(name, &index);
        if (!option || option->type != SANE_TYPE_BOOL) {
            return;
        }
        SANE_Bool on = SANE_TRUE;
        sane_control_option(handle_, index, SANE_ACTION_SET_VALUE, &on, nullptr);
    }

    // Document sides are archived in colour, so a device that can scan in colour should.
    void preferColour() {
        const std::lock_guard lock(saneMutex());
        int index = -1;
        const SANE_Option_Descriptor* option = settable(SANE_NAME_SCAN_MODE, &index);
        if (!option || option->type != SANE_TYPE_STRING ||
            option->constraint_type != SANE_CONSTRAINT_STRING_LIST) {
            return;
        }
        // The list ends with a null pointer; the mode stays as it is when colour is not in it.
        for (const SANE_String_Const* mode = option->constraint.string_list; *mode; ++mode) {
            if (std::strcmp(*mode, SANE_VALUE_SCAN_MODE_COLOR) == 0) {
                // A zeroed buffer of the option's own size; copying at most size − 1 bytes keeps a
                // final terminator.
                std::vector<char> value(static_cast<std::size_t>(option->size), '\0');
                std::strncpy(value.data(), *mode, value.size() - 1);
                sane_control_option(handle_, index, SANE_ACTION_SET_VALUE, value.data(), nullptr);
                return;
            }
        }
    }

    SANE_Handle handle_;
    QString device_;
    // 0 until setResolution runs, and while it is 0 acquire leaves the image's dots per metre
    // untouched.
    int resolution_ = 0;
};

} // namespace

std::vector<ScanSource> SaneScanner::sources() {
    SaneLibrary::ensure();
    const std::lock_guard lock(saneMutex());
    const SANE_Device** devices = nullptr;
    // SANE_FALSE asks for network devices as well as local ones.
    const SANE_Status status = sane_get_devices(&devices, SANE_FALSE);
    std::vector<ScanSource> result;
    if (status != SANE_STATUS_GOOD || !devices) {
        return result;
    }
    for (const SANE_Device** d = devices; *d; ++d) {
        // A missing vendor or model reads as empty, and trimming drops the space that would be
        // left over.
        const QString vendor = QString::fromLocal8Bit((*d)->vendor ? (*d)->vendor : "");
        const QString model = QString::fromLocal8Bit((*d)->model ? (*d)->model : "");
        // The SANE device name is kept beside the readable one, because open takes it.
        result.push_back({(vendor + QLatin1Char(' ') + model).trimmed(), QString::fromLocal8Bit((*d)->name)});
    }
    return result;
}

std::unique_ptr<ScannerSession> SaneScanner::open(const QString& device) {
    SaneLibrary::ensure();
    SANE_Handle handle = nullptr;
    SANE_Status status;
    {
        // The lock covers only sane_open and is released before the session is built, because its
        // constructor locks again.
        const std::lock_guard lock(saneMutex());
        status = sane_open(device.toLocal8Bit().constData(), &handle);
    }
    if (status != SANE_STATUS_GOOD) {
        raiseDeviceError(QStringLiteral("Tarayıcı açılamadı"), device, status);
    }
    return std::make_unique<SaneSession>(handle, device);
}
