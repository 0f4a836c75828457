#pragma once

#include "crmintegration.h"

namespace zovPref {
class serverIntegration;
}

namespace zov {

/*
 * A CRM whose look-ups the service makes: the user's connection data are saved as a CRM record
 * under "/user/crm", and a look-up asks the service for the caller of one call, which answers with
 * a name and the address of the record's page. Triggers are keyed by call id, and each call gets
 * at most one look-up for its row.
 */
class serverCrm : public crmIntegration
{
    Q_OBJECT

public:
    // Saves the preference item as the user's record: POST "/user/crm" while it is new, else
    // "/user/crm/<id>". A new record's reply must name its id, or the save failed.
    Q_INVOKABLE void saveRequest();
    void testNumber(const QString &number, const QString &callId, bool autoOpen);

signals:
    void contactInfoFound(const QString &callId, const QString &name, const QString &url,
                          bool autoOpen);
    void saveFinished(bool success);

protected:
    explicit serverCrm(QObject *parent = nullptr);
    virtual zovPref::serverIntegration *record() const = 0;
    // The number as this CRM's look-up wants it.
    virtual QString searchNumber(const QString &number) const = 0;

    zovPref::integrationItem *preferences() const override;
    void lookUp(const QString &number, const QString &callId, bool autoOpen) override
    {
        testNumber(number, callId, autoOpen);
    }
    bool keyedByCall() const override { return true; }
};

// Lime CRM: the number goes to the service as it stands (in phone characters).
class lime : public serverCrm
{
    Q_OBJECT

public:
    explicit lime(QObject *parent = nullptr);

protected:
    zovPref::serverIntegration *record() const override;
    QString searchNumber(const QString &number) const override;
};

// Dynamics 365: the service searches the national part of the number.
class dynamics365 : public serverCrm
{
    Q_OBJECT

public:
    explicit dynamics365(QObject *parent = nullptr);

protected:
    zovPref::serverIntegration *record() const override;
    QString searchNumber(const QString &number) const override;
};

} // namespace zov
