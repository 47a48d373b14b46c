#pragma once
// Qt's own texts (the standard dialogs' buttons and labels) in Chinese. The
// window is Chinese throughout whatever the system language, so the file
// dialog and the message boxes must not fall back to English.

class QCoreApplication;

namespace qh::ui {

// Installs Qt's Simplified Chinese translations (Debian: qt6-translations-l10n)
// into `app`. False when they are not installed; Qt's English texts stay then.
bool installChineseQtTranslations(QCoreApplication& app);

}  // namespace qh::ui
