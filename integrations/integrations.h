#pragma once

#include <QObject>

namespace zov {

// The CRM and help-desk integrations and the AI assistant; they look callers up once the
// user's permissions are known.
class integrations : public QObject
{
    Q_OBJECT

public:
    explicit integrations(QObject *parent = nullptr);
};

} // namespace zov
