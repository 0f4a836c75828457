#pragma once

#include "listitem.h"

namespace zov {

// The package of one version for one platform, as the update portal lists it.
class platform : public listItem
{
    Q_OBJECT

public:
    platform() = default;

    QString url() const { return m_url; }
    QString platformName() const { return m_platform; }
    QString sha1() const { return m_sha1; }
    int length() const { return m_length; }
    bool forcedValid() const { return m_forcedValid; }
    void forceValid() { m_forcedValid = true; }
    // A package can be downloaded and checked: it has an address and a digest.
    bool isComplete() const { return m_forcedValid || (!m_url.isEmpty() && !m_sha1.isEmpty()); }

    // Reads "platform", "url", "sha1" and "length" when present.
    bool parseFromJSON(const QJsonObject &json) override;
    bool update(const QSharedPointer<zov::listItem> &) override { return true; }

private:
    QString m_url;
    QString m_platform;
    QString m_sha1;
    int m_length = 0;
    bool m_forcedValid = false;
};

} // namespace zov
