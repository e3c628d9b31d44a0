#pragma once

class QCoreApplication;

// Qt's own dialogs and standard buttons speak Czech like the rest of the program: the
// Czech catalogues of Qt (Debian's qt6-translations-l10n) are installed into the
// application. Returns false when they are not there (the texts stay English).
bool installQtTranslations(QCoreApplication &app);
