#pragma once

#include "output/card_binding.h"
#include "output/card_template_file.h"

#include <QDialog>

class CardPageView;
class QFileSystemWatcher;
class QLabel;
class QPlainTextEdit;
class QTimer;

// "Çıktı Dizaynı": the registration card's template as text on the left and the current record's
// card on the right, redrawn as the text changes. "Kaydet" replaces Forms/RegCard.svg in one step;
// a text that does not parse is shown with its line and message and is not saved. "SVG
// Düzenleyicide Aç" opens the file in the desktop's SVG editor; what the editor saves comes back
// into the text while it has no unsaved changes.
class CardDesigner : public QDialog {
    Q_OBJECT
public:
    CardDesigner(CardTemplateFile file, CardValues values, const QByteArray& text, QWidget* parent = nullptr);

    QString templateText() const;
    // The parse error shown, empty while the text parses.
    QString errorText() const;
    // Saves the text; false (error shown under the text) when it does not parse or cannot be written.
    bool save();
    void openInSvgEditor();

private:
    void refreshPreview();
    void reloadFromDisk();

    CardTemplateFile file_;
    CardValues values_;
    QPlainTextEdit* text_;
    CardPageView* preview_;
    QLabel* error_;
    QTimer* refresh_;
    QFileSystemWatcher* watcher_;
};
