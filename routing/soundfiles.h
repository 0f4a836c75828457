#pragma once

#include "generation.h"

#include <QObject>

namespace zov {

class models;
class restAPIManager;

// The company's sound files and the languages of text-to-speech.
class soundFiles : public QObject
{
    Q_OBJECT

public:
    soundFiles(restAPIManager &rest, models &registry, QObject *parent = nullptr);

public slots:
    // (Re)loads the sound files and asks for the text-to-speech languages.
    void init();
    // Drops the answers of the run under way: the session has ended.
    void stop() { m_runs.next(); }

private:
    restAPIManager &m_rest;
    models &m_registry;
    // Each init starts a new run; the answers of an older run are dropped.
    generation m_runs;
};

} // namespace zov
