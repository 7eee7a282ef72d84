#pragma once

#include "transfer/field_map.h"
#include "transfer/window_system.h"

#include <QDialog>
#include <QStringList>
#include <functional>

struct AppSettings;
class QHBoxLayout;
class QVBoxLayout;
class Prompter;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QTableWidget;
class Settings;

// The target-form window (object name TFFormAyar, "Form Ayarla"): the operator selects a field, drags
// the target picture onto a control of another program's window and drops it there; the row keeps the
// control's class and path. Form 1 is stored in "PostInfo2.cfg", form 2 in "KimlikAktar2.cfg", each
// with the caption and class of the window that holds the controls.
class TargetFormWindow : public QDialog {
    Q_OBJECT
public:
    struct Parts {
        const Settings& settings;
        const AppSettings& values;
        Prompter& prompter;
        WindowSystem& windows;
        // The main window's labelled edits in creation order.
        QStringList editNames;
        // "Web Sayfasına Aktar" was switched and stored: the settings in memory take the stored value.
        std::function<void(bool on)> webTransferStored = {};
    };

    explicit TargetFormWindow(Parts parts, QWidget* parent = nullptr);
    ~TargetFormWindow() override;

    // Form 1 when item "1" is selected; any other state, none selected included, is form 2.
    bool formOne() const;
    // Questions and notices go to this prompter from now on.
    void setPrompter(Prompter& prompter) { prompter_ = &prompter; }
    QList<FieldMapRow> rows() const;

    // The drag of the target picture, in screen coordinates.
    void startTargetDrag();
    void followTargetDrag(const QPoint& globalPosition);
    // Raises "Farklı pencere seçtiniz." for a control of another top-level window than the form's.
    void dropTarget(const QPoint& globalPosition);

    // The form number, the target window's names and the picture to drag onto a control.
    QHBoxLayout* buildTargetRow();
    // The web switch, the list of fields with their control paths and the hint under it.
    void buildDefinitionList(QVBoxLayout& column);
    // "Temizle", "Vazgeç", "Kaydet".
    QHBoxLayout* buildButtons();
    void showChosenFormDefinitions();
    void clearFormDefinitions();
    void saveDefinitions();
    void setWebTransfer(bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows(const QList<FieldMapRow>& rows);
    void addMissingFields(QList<FieldMapRow>& rows) const;
    QString settingKey(bool caption) const;

    Parts parts_;
    Prompter* prompter_;
    QLabel* image1_;
    QButtonGroup* formNo_;
    QLabel* mainWindowCaption_;
    QLabel* mainWindowClass_;
    QCheckBox* webMode_;
    QTableWidget* vle_;
    QLabel* message_;
    QLabel* pathLabel_;
    QLabel* classLabel_;
    bool dragging_ = false;
    WindowHandle highlighted_ = kNoWindow;
};
