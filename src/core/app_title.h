/*
 * Constant texts for the application's title, its main window's caption and the window's class.
 */
#pragma once

#include <QString>

inline const QString kApplicationTitle = QStringLiteral("Vizor V2.1");
inline const QString kMainWindowCaption = QStringLiteral("Vizor V2.1.2");
inline const QString kMainWindowClass = QStringLiteral("TFZidizaZodo3");
