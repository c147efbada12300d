#pragma once
// The last successful Go!: its working and the fields it was calculated from, so that the
// working window and the PDF sheet show it and can tell when the fields have moved on.

#include "core/mainfields.h"
#include "core/working/working.h"

#include <QDateTime>
#include <QObject>

#include <optional>

namespace cablecalc {

class LastCalculation : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Go! after a success, with the fields as it wrote them back.
    void record(Working working, const MainFields& fields);

    const Working* working() const { return working_ ? &*working_ : nullptr; }  // nullptr: none yet
    const MainFields& fields() const { return fields_; }
    const QDateTime& time() const { return time_; }

    // True when an input of `now` differs from those of the last calculation.
    bool changedSince(const MainFields& now) const;

signals:
    void recorded();

private:
    std::optional<Working> working_;
    MainFields fields_;
    QDateTime time_;
};

// The inputs of two snapshots are equal: texts, supply, laying, cable list and choice, checks.
bool sameInputs(const MainFields& a, const MainFields& b);

}  // namespace cablecalc
