#pragma once

#include <QString>
#include <optional>

class QWidget;

// The picture-file chooser. It remembers the folder and file of the last choice for the rest of
// the run, so consecutive guests' files are one click away.
class PictureChooser {
public:
    // Modal; nullopt when the operator cancels.
    std::optional<QString> choose(QWidget* parent);

    // Every image format this build can decode.
    static QString nameFilter();

private:
    QString lastFolder_;
    QString lastFile_;
};
