#pragma once

#include <QObject>

// A key combination that reaches Vizor whichever program has the focus.
// Choice 0: Print Screen alone, 1: Ctrl+Alt+T, 2: Ctrl+W, 3: Ctrl+S; negative: none.
class HotkeyService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // False when the key is taken by another program or the choice means none.
    virtual bool registerHotkey(int choice) = 0;
    virtual void unregisterHotkey() = 0;

Q_SIGNALS:
    void pressed();
};

// X11 key grab on the root window; registers nothing without an X11 display. Linux builds only.
HotkeyService* CreateX11HotkeyService(QObject* parent);
// RegisterHotKey for the GUI thread. Windows builds only.
HotkeyService* CreateWin32HotkeyService(QObject* parent);
