#pragma once

#include <QObject>

namespace zov {

// The transcripts of the user's calls; they are fetched when a screen asks for them.
class transcriptions : public QObject
{
    Q_OBJECT

public:
    explicit transcriptions(QObject *parent = nullptr);
};

} // namespace zov
