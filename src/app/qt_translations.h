#pragma once

class QCoreApplication;

// Qt's own dialogs and buttons (Yes/No, the file chooser) in Turkish, from Debian's Qt translations.
// Returns false when the translations are not installed; the texts then stay in English.
bool LoadQtTranslations(QCoreApplication& app);
