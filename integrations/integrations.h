#pragma once

#include "gpt.h"

#include <QObject>

namespace zov {

// The CRM and help-desk integrations and the AI assistant; they look callers up once the
// user's permissions are known.
class integrations : public QObject
{
    Q_OBJECT
    Q_PROPERTY(gpt *gptIntegration READ gptIntegration CONSTANT)

public:
    explicit integrations(QObject *parent = nullptr);

    gpt *gptIntegration() { return &m_gpt; }

private:
    gpt m_gpt;
};

} // namespace zov
