#pragma once

#include <QHash>
#include <QObject>
#include <QUrl>

class Prompter;
class QAction;
class QWidget;
class Settings;

// The help tab: the manual, training video and updates pages, the support contacts window and the
// feedback mail, from this installation's support details.
class HelpCommands : public QObject {
    Q_OBJECT
public:
    HelpCommands(const QHash<QString, QAction*>& actions, const Settings& settings, Prompter& prompter,
                 QWidget* window);

private:
    void openHelpPage(const QUrl& url, const QString& missingKey);
    void showSupportContacts();

    const Settings& settings_;
    Prompter& prompter_;
    QWidget* window_;
};
