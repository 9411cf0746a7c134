#pragma once
#include "platform/db/Dataset.h"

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
