/*
 * Routes each failed check to the one sink in g_pSink, which is never null because a null argument
 * puts the stderr sink back.
 */
#include "base/Assert.h"

#include <cstdio>
#include <cstring>

namespace Quenmar::Savric {

namespace {

class StderrSink : public IAssertSink {
public:
    void Report(const char* pszExpression, const char* pszFile, int nLine) override
    {
        std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", pszExpression, pszFile, nLine);
    }
};

StderrSink g_stderrSink;
IAssertSink* g_pSink = &g_stderrSink;

const char* BaseName(const char* pszPath)
{
    const char* pszSlash = std::strrchr(pszPath, '/');
    // For example, "base/Utf.cpp" gives "Utf.cpp"; a path without a slash comes back whole. The
    // result points into pszPath.
    return pszSlash ? pszSlash + 1 : pszPath;
}

} // namespace

IAssertSink* SetAssertSink(IAssertSink* pSink)
{
    IAssertSink* pPrevious = g_pSink;
    g_pSink = pSink ? pSink : &g_stderrSink;
    return pPrevious;
}

void ReportAssertion(const char* pszExpression, const char* pszFile, int nLine)
{
    g_pSink->Report(pszExpression, BaseName(pszFile), nLine);
}

} // namespace Quenmar::Savric
