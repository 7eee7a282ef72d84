#pragma once

#include "core/image_slots.h"
#include "transfer/window_system.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QAction;
struct AppSettings;
class EditArea;
class ImageView;
class Prompter;
class QRubberBand;
class QWidget;
class ReadingPipeline;
class ReadingForm;
class Settings;

// Teach mode of the main window. A rectangle selected on a side view is carried onto an edit and
// dropped there: its recognised text goes into the edit and, while "Tanıtma Aktif" is down, the
// rectangle is stored under the edit's name in the definition being taught ("KimlikTanim.cfg").
// Dropping onto ERef also offers the text as the definition's reference text. Outside teach mode
// the same drag reads an area of the picture into a field.
class TeachMode : public QObject {
    Q_OBJECT
public:
    struct Parts {
        ReadingForm& form;
        ImageSlots& slots;
        EditArea& editArea;
        const Settings& settings;
        const AppSettings& values;
        ReadingPipeline& reading;
        Prompter& prompter;
        // Recognises a small image file as one line of text.
        std::function<QString(const QString& imageFile)> recognizeArea;
        // The document-type dialog in its free-typing form; nothing when cancelled.
        std::function<std::optional<QString>(const QStringList& names)> askDocumentName;
        // Other programs' windows: a drop onto one of their edits sets its text.
        WindowSystem& windows;
    };

    explicit TeachMode(Parts parts, QObject* parent = nullptr);
    ~TeachMode() override;

    // The side views' carrying signals and selection changes are wired to the handlers below.
    void attachSideView(ImageView* view);
    // Both side views of the edit area and the "Tanıtma Aktif" toggle; their errors are shown.
    void bindTo(QAction* teachToggle);

    void setTeaching(bool down);
    void followSelection(ImageSlot side);
    void MouseDown(ImageView* view);
    void MouseMove(const QPoint& globalPosition);
    // Raises "Kelime Algılanamadı" when the rectangle gives no text.
    void MouseUp(const QPoint& globalPosition);

    // Name of the main window's labelled edit that is this widget; empty when it is none of them.
    QString FindEditNameByHandle(const QWidget* widget) const;

    bool teaching() const { return teaching_; }
    const QString& SelectionCoordinates() const { return selectionCoordinates_; }
    // The widget that carries the drop frame, if any.
    QWidget* highlightedWindow() const { return highlighted_; }

private:
    // Frames the window a drop would land in; none takes the frame away.
    void HighlightWindow(QWidget* window);
    // The same for another program's window, through the window system's outline.
    void highlightOther(WindowHandle window);
    // A drop outside this program: an edit of another program gets the recognised text.
    void dropOnOtherProgram(const QPoint& globalPosition);
    void storeRectangle(QWidget* target);
    static void setTargetText(QWidget* target, const QString& text);

    Parts parts_;
    bool teaching_ = false;
    QString selectionCoordinates_;
    QPointer<ImageView> dragSource_;
    QPointer<QWidget> highlighted_;
    WindowHandle highlightedOther_ = kNoWindow;
    // Owned by the window it frames in.
    QPointer<QRubberBand> frame_;
};
