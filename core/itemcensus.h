#pragma once

#include <QMap>
#include <QString>

namespace zov {

class listItem;

/*
 * Counts the live list items by class, for the long-session benchmark: whether a reload frees
 * what it replaces shows as the same figures after every run. It counts only while started,
 * and only the items made since; stopped (as in the program), an item's birth and death cost
 * one flag check.
 */
namespace itemCensus {

// Room for `expected` items is made at once: the census's own table then does not grow in the
// middle of a measured run.
void start(qsizetype expected = 0);
void stop();
// The live items made since start(), by class name (e.g. "zov::queue").
QMap<QString, int> liveByClass();

// For listItem's constructor and destructor.
void born(const listItem *item);
void died(const listItem *item);

} // namespace itemCensus

} // namespace zov
