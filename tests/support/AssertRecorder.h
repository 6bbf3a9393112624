/*
 * Stands in as the program's assert sink during a test and keeps the reports for checking.
 * Construction installs it, destruction puts the previous sink back.
 */
#pragma once

#include "base/Assert.h"

#include <string>
#include <vector>

namespace Quenmar::Savric::Support {

// Records every failed precondition while it lives, instead of printing it.
class AssertRecorder : public IAssertSink {
public:
    struct Entry {
        std::string expression;
        std::string file;
        int line;
    };

    // SetAssertSink hands back the sink it replaces. Recorders can therefore nest, provided the
    // inner one ends first; otherwise a finished recorder could be installed again.
    AssertRecorder() : pPrevious_(SetAssertSink(this)) {}
    ~AssertRecorder() override { SetAssertSink(pPrevious_); }
    // A copy would hold the same previous sink and restore it a second time, while the original
    // may still be recording.
    AssertRecorder(const AssertRecorder&) = delete;
    AssertRecorder& operator=(const AssertRecorder&) = delete;

    void Report(const char* pszExpression, const char* pszFile, int nLine) override
    {
        // The texts are copied into strings, so entries do not depend on the caller's pointers.
        entries_.push_back({pszExpression, pszFile, nLine});
    }

    const std::vector<Entry>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }
    std::size_t Count() const { return entries_.size(); }
    // Whether some report names exactly this expression.
    bool Has(const std::string& expression) const
    {
        for (const Entry& entry : entries_)
            if (entry.expression == expression)
                return true;
        return false;
    }
    std::vector<std::string> Expressions() const
    {
        std::vector<std::string> result;
        for (const Entry& entry : entries_)
            result.push_back(entry.expression);
        return result;
    }
    void Clear() { entries_.clear(); }

private:
    IAssertSink* pPrevious_;
    std::vector<Entry> entries_;
};

} // namespace Quenmar::Savric::Support
