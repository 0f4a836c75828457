#pragma once

#include "generation.h"

#include <QObject>
#include <QString>

namespace zov {

class models;
class restAPIManager;

/*
 * The user's message templates in the registry's list: loaded at every start of the session,
 * then changed only by this client's create, update and remove requests once the service has
 * taken them (no event of the feed reports templates). A failed request changes nothing and is
 * announced, so the templates form can keep what the user typed.
 */
class messageTemplates : public QObject
{
    Q_OBJECT

public:
    messageTemplates(restAPIManager &rest, models &registry, QObject *parent = nullptr);

    // The text of the first template with that id, or of the template at that row; empty when
    // there is none.
    Q_INVOKABLE QString getTemplateTextById(const QString &id) const;
    Q_INVOKABLE QString getTemplateTextByIndex(int index) const;

public slots:
    // Replaces the list with the service's templates; each run of the session start chain calls
    // it.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop() { m_runs.next(); }
    void create(const QString &name, const QString &text, const QString &type);
    void create(const QString &name, const QString &text);
    void update(const QString &id, const QString &name, const QString &text, const QString &type);
    void update(const QString &id, const QString &name, const QString &text);
    void remove(const QString &id);

signals:
    // The service took the template of a create or update; the form may be emptied.
    void saved();
    // The service refused the template or could not be reached; the form keeps it.
    void saveFailed();
    // The service refused to remove the template, or could not be reached; it stays listed.
    void removeFailed(const QString &name);

private:
    // Sets the template with that id, or appends one when the list has none.
    void store(const QString &id, const QString &name, const QString &text, const QString &type);

    restAPIManager &m_rest;
    models &m_registry;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
};

} // namespace zov
