#pragma once

#include "output/support_contacts.h"

#include <QDialog>
#include <functional>

// The support-contacts window: the company, its regional offices and call centre, its web site
// and support mail. Esc closes it.
class SupportDialog : public QDialog {
    Q_OBJECT
public:
    using UrlOpener = std::function<void(const QUrl&)>;
    SupportDialog(const SupportContacts& contacts, UrlOpener openUrl, QWidget* parent = nullptr);
};
