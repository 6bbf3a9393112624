/*
 * Keeps the formats in the order they were added and answers questions about them by walking that
 * list. The order matters: the first entry is the native format, and where several formats fit a
 * file name the earliest wins. The dialog filters are built from the same list, so they follow its
 * order too.
 */
#include "io/MapFormats.h"

#include "base/Assert.h"

#include <QCoreApplication>
#include <QFileInfo>

void MapFormats::Add(std::unique_ptr<IMapFormat> pFormat)
{
    // The null check must come first, as the second one calls Id(). Ids are compared without case,
    // so "VRB" is refused once "vrb" is there.
    if (!SAVRIC_CHECK(pFormat) || !SAVRIC_CHECK(!ById(pFormat->Id())))
        return;
    // The plain pointer is taken before the move empties pFormat. It stays valid when owned_
    // grows, since only the owning pointers are relocated, not the formats.
    formats_.push_back(pFormat.get());
    owned_.push_back(std::move(pFormat));
}

std::vector<const IMapFormat*> MapFormats::With(IMapFormat::Capability capability) const
{
    std::vector<const IMapFormat*> vFormats;
    for (const IMapFormat* pFormat : formats_)
        if (pFormat->Abilities().testFlag(capability))
            vFormats.push_back(pFormat);
    return vFormats;
}

std::vector<const IMapFormat*> MapFormats::Foreign(IMapFormat::Capability capability) const
{
    std::vector<const IMapFormat*> vFormats = With(capability);
    // Removes nothing if the native format lacks the capability.
    std::erase(vFormats, Native());
    return vFormats;
}

const IMapFormat* MapFormats::ById(const QString& qstrId) const
{
    for (const IMapFormat* pFormat : formats_)
        if (pFormat->Id().compare(qstrId, Qt::CaseInsensitive) == 0)
            return pFormat;
    return nullptr;
}

const IMapFormat* MapFormats::ForFile(const QString& qstrFileName, IMapFormat::Capability capability) const
{
    // The directory is cut off and the dot is part of the comparison, so "a.md/notes" and "readmd"
    // do not match the suffix "md".
    const QString qstrName = QFileInfo(qstrFileName).fileName();
    for (const IMapFormat* pFormat : With(capability))
        for (const QString& qstrSuffix : pFormat->Suffixes())
            if (qstrName.endsWith(QLatin1Char('.') + qstrSuffix, Qt::CaseInsensitive))
                return pFormat;
    return nullptr;
}

namespace {

QString Patterns(const IMapFormat& format)
{
    QStringList patterns;
    for (const QString& qstrSuffix : format.Suffixes())
        patterns.append(QStringLiteral("*.") + qstrSuffix);
    return patterns.join(QLatin1Char(' '));
}

} // namespace

QString MapFormats::Filter(const IMapFormat& format)
{
    return QStringLiteral("%1 (%2)").arg(format.Name(), Patterns(format));
}

QString MapFormats::OpenFilter() const
{
    QStringList allPatterns;
    QStringList filters;
    for (const IMapFormat* pFormat : With(IMapFormat::CanRead)) {
        allPatterns.append(Patterns(*pFormat));
        filters.append(Filter(*pFormat));
    }
    // Each entry holds all the patterns of one format, so only whole entries merge: two formats
    // that both give "*.vrb" leave one, while "*.md *.markdown" counts as a single entry.
    allPatterns.removeDuplicates();
    filters.prepend(QCoreApplication::translate("MapFormats", "All maps (%1)").arg(allPatterns.join(QLatin1Char(' '))));
    filters.append(QCoreApplication::translate("MapFormats", "All files (*)"));
    return filters.join(QStringLiteral(";;"));
}
