#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Picture files dropped onto a window are read in turn. Each file, and each page of a multi-page
// file, is handed on as one path after the drop has returned, so the file manager that dropped them
// is not kept waiting while they are read.
class PictureDrop : public QObject {
    Q_OBJECT
public:
    // read: queues one picture, named for the operator by shownName (the file, and the page of a
    // multi-page file); finished is called once it has been dealt with.
    using Read =
        std::function<void(const QString& path, const QString& shownName, std::function<void()> finished)>;

    // pageFolder: where the pages of a multi-page file are written while they wait their turn.
    PictureDrop(QWidget* window, QString pageFolder, Read read);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readDropped(const QStringList& files);

    QString pageFolder_;
    Read read_;
};

// The pictures of one file: the file itself, or for a file of several pages each page written to
// pageFolder as its own picture file (the caller removes those). A file that is no picture comes back
// as it is, so reading it gives the same message as choosing it with "Dosyadan Seç".
QStringList SplitPages(const QString& path, const QString& pageFolder);
