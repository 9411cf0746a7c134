#pragma once
#include "platform/db/Dataset.h"
#include "platform/format/Money.h"

// Suspends a dataset's display updates while a step walks its rows, also when the step fails.
class ControlesSuspensos {
public:
    explicit ControlesSuspensos(db::Dataset* ds) : m_ds(ds) { m_ds->disableControls(); }
    ~ControlesSuspensos() { m_ds->enableControls(); }
    ControlesSuspensos(const ControlesSuspensos&) = delete;
    ControlesSuspensos& operator=(const ControlesSuspensos&) = delete;

private:
    db::Dataset* m_ds;
};

// Adds `field` of every row of `ds` to `total`, then goes back to the first row.
inline void soma(db::Dataset* ds, const QString& field, Money& total)
{
    ControlesSuspensos suspenso(ds);
    for (ds->first(); !ds->eof(); ds->next())
        total += ds->asDouble(field);
    ds->first();
}
