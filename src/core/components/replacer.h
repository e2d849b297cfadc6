#pragma once

#include <QString>
#include <vector>

namespace kavrel {

/// Fills the placeholders of a template. The pairs apply in order, so a later one sees what an earlier one wrote.
class TReplacer {
public:
    void Add(const QString& word, const QString& replacement) { pairs.emplace_back(word, replacement); }
    void Clear() { pairs.clear(); }

    void MakeReplace(QString& text) const {
        for (const auto& [word, replacement] : pairs) {
            if (!word.isEmpty())
                text.replace(word, replacement);
        }
    }

private:
    std::vector<std::pair<QString, QString>> pairs;
};

} // namespace kavrel
