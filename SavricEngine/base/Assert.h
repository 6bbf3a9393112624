#pragma once

namespace Quenmar::Savric {

// Receives every failed precondition. The default sink writes the report to the
// diagnostic output (stderr); the program never ends because of a report.
class IAssertSink {
public:
    virtual ~IAssertSink() = default;
    virtual void Report(const char* pszExpression, const char* pszFile, int nLine) = 0;
};

// Installs a sink (null restores the default) and returns the previous one.
IAssertSink* SetAssertSink(IAssertSink* pSink);

// Reports a failed precondition: the expression text, the source file name
// (without its directories) and the line.
void ReportAssertion(const char* pszExpression, const char* pszFile, int nLine);

} // namespace Quenmar::Savric

// Evaluates to true when the expression holds; otherwise reports it and
// evaluates to false. Typical use: if (!SAVRIC_CHECK(pGlyph)) return false;
#define SAVRIC_CHECK(expr)                                                                         \
    (static_cast<bool>(expr) ? true                                                                \
                             : (::Quenmar::Savric::ReportAssertion(#expr, __FILE__, __LINE__), false))

// Reports a failure whose text is given literally (for checks that are not a
// single expression in the code).
#define SAVRIC_FAIL(text) ::Quenmar::Savric::ReportAssertion(text, __FILE__, __LINE__)
