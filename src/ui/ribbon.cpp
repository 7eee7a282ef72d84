/*
 * Builds a ribbon from a tab bar over a stack of pages, each page a row of captioned groups that
 * ends in a stretch. addTab, addGroup and addCommand act on the page and group added last, so
 * calls must come in the order tab, then group, then commands. addGroup before any addTab, or
 * addCommand before any addGroup, would use a null layout. A tab click goes through onTabClicked,
 * which asks the guard and either shows the matching page or puts the tab bar back on the shown
 * tab.
 */
#include "ui/ribbon.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

Ribbon::Ribbon(QWidget* parent)
    : QWidget(parent), tabs_(new QTabBar(this)), pages_(new QStackedWidget(this)) {
    setObjectName(QStringLiteral("VizorRibbon"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    layout->addWidget(tabs_);
    layout->addWidget(pages_);
    pages_->setFrameShape(QFrame::StyledPanel);
    pages_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    connect(tabs_, &QTabBar::currentChanged, this, &Ribbon::onTabClicked);
}

int Ribbon::addTab(const QString& title) {
    auto* page = new QWidget(pages_);
    // A narrow window cuts the groups off at the right instead of growing past the screen.
    page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    currentPageRow_ = new QHBoxLayout(page);
    currentPageRow_->setContentsMargins(4, 2, 4, 2);
    currentPageRow_->setSpacing(2);
    // The trailing stretch packs the groups to the left, and later insertions go just before it.
    currentPageRow_->addStretch(1);
    pages_->addWidget(page);
    // Adding the first tab makes it current, and blocking the signal keeps that out of
    // onTabClicked. shownTab_ already starts at 0, so the two still agree.
    const QSignalBlocker block(tabs_);
    return tabs_->addTab(title);
}

void Ribbon::addGroup(const QString& caption) {
    auto* group = new QFrame;
    group->setFrameShape(QFrame::NoFrame);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(2, 0, 2, 0);
    column->setSpacing(0);
    currentGroupRow_ = new QHBoxLayout;
    // A new group has no open column of small buttons, so its first small button starts one.
    smallColumn_ = nullptr;
    currentGroupRow_->setSpacing(1);
    column->addLayout(currentGroupRow_, 1);
    auto* label = new QLabel(caption, group);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    label->setEnabled(false);
    // The whole line height and room above the capitals, so the dots of "Ö" and "İ" are not cut off by
    // a column of small buttons that reaches down to the caption.
    label->setContentsMargins(0, 3, 0, 0);
    label->setMinimumHeight(label->fontMetrics().height() + 5);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    column->addWidget(label);
    // Keep the trailing stretch last.
    currentPageRow_->insertWidget(currentPageRow_->count() - 1, group);
    auto* separator = new QFrame;
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    currentPageRow_->insertWidget(currentPageRow_->count() - 1, separator);
}

void Ribbon::addCommand(QAction* action, bool large) {
    auto* button = new QToolButton;
    button->setObjectName(action->objectName());
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Fixed, large ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    if (large) {
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(24, 24));
        button->setMinimumHeight(52);
        currentGroupRow_->addWidget(button);
        // A large button closes the small column, so later small buttons start a new column to its
        // right.
        smallColumn_ = nullptr;
        return;
    }
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(16, 16));
    // Small buttons fill columns of three; for example, a fourth small button in a group opens a
    // second column.
    if (!smallColumn_ || smallColumn_->count() == 3) {
        smallColumn_ = new QVBoxLayout;
        smallColumn_->setSpacing(0);
        smallColumn_->setAlignment(Qt::AlignTop);
        currentGroupRow_->addLayout(smallColumn_);
    }
    smallColumn_->addWidget(button);
}

int Ribbon::currentTab() const {
    return tabs_->currentIndex();
}

void Ribbon::setCurrentTab(int index) {
    tabs_->setCurrentIndex(index);
}

QString Ribbon::tabTitle(int index) const {
    return tabs_->tabText(index);
}

int Ribbon::tabCount() const {
    return tabs_->count();
}

void Ribbon::onTabClicked(int index) {
    // The same index again, as when the tab bar re-reports the shown tab, needs no work.
    if (index == shownTab_) {
        return;
    }
    if (guard_ && !guard_(index)) {
        // Signals are blocked so that putting the old index back does not come round into
        // onTabClicked.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(shownTab_);
        return;
    }
    shownTab_ = index;
    // Tabs and pages share indices, because addTab adds exactly one of each.
    pages_->setCurrentIndex(index);
}
