#pragma once

#include <QObject>

namespace zov {

// The company's sound files and the languages of text-to-speech.
class soundFiles : public QObject
{
    Q_OBJECT

public:
    explicit soundFiles(QObject *parent = nullptr);

public slots:
    // (Re)loads the sound files and asks for the text-to-speech languages.
    void init();
};

} // namespace zov
