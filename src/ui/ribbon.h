#pragma once

#include <QWidget>
#include <functional>

class QAction;
class QHBoxLayout;
class QStackedWidget;
class QTabBar;

// A ribbon: a tab bar over pages of captioned groups of tool buttons.
class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* parent = nullptr);

    int addTab(const QString& title);
    // Groups are added to the tab added last.
    void addGroup(const QString& caption);
    // The button takes the action's object name, so tests find both by the command's name.
    // Large buttons show their icon above the text; small ones stack three to a column.
    void addCommand(QAction* action, bool large);

    int currentTab() const;
    void setCurrentTab(int index);
    QString tabTitle(int index) const;
    int tabCount() const;
    // Asked before the tab changes; false keeps the current tab.
    void setTabChangeGuard(std::function<bool(int index)> guard) { guard_ = std::move(guard); }

private:
    void onTabClicked(int index);

    QTabBar* tabs_;
    QStackedWidget* pages_;
    QHBoxLayout* currentGroupRow_ = nullptr;
    QHBoxLayout* currentPageRow_ = nullptr;
    class QVBoxLayout* smallColumn_ = nullptr;
    std::function<bool(int)> guard_;
    int shownTab_ = 0;
};
