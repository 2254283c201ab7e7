#pragma once
// The validation rules a record currently breaks, as texts keyed by themselves.
// Library-private: clients see only the record's IsValid and Valid event.

#include "automation/collection.h"
#include "automation/event.h"

#include <QString>
#include <cstdint>

namespace rekamor {

class BrokenRules {
public:
    // Broken: adds the rule and raises BrokenRule. Mended: removes it and, when none is
    // left, raises NoBrokenRules. Adding a held rule or removing one not held does nothing.
    void RuleBroken(const QString& strRule, bool bolBroken);
    int16_t Count() const { return int16_t(m_rules.Count()); }
    // The rules in the order they were added, each after CR LF ("BrokenRules").
    QString BrokenRulesText() const;

    automation::Event<> BrokenRule;
    automation::Event<> NoBrokenRules;

private:
    automation::Collection<QString> m_rules;
};

} // namespace rekamor
