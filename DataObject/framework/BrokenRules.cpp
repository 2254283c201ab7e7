/*
 * Keeps the set of broken rules and raises events on its changes: one for a rule added, another
 * when the last is removed.
 */
#include "BrokenRules.h"

namespace rekamor {

void BrokenRules::RuleBroken(const QString& strRule, bool bolBroken)
{
    if (bolBroken) {
        if (m_rules.HasKey(strRule))
            return;
        m_rules.Add(strRule, strRule);
        // Raised once the rule is held, so a handler already finds it counted.
        BrokenRule.Raise();
        return;
    }
    if (!m_rules.HasKey(strRule))
        return;
    m_rules.Remove(strRule);
    if (m_rules.Count() == 0)
        NoBrokenRules.Raise();
}

QString BrokenRules::BrokenRulesText() const
{
    QString text;
    for (const QString& rule : m_rules)
        text += QStringLiteral("\r\n") + rule;
    return text;
}

} // namespace rekamor
