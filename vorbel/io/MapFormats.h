#pragma once

#include "io/IMapFormat.h"

#include <QString>
#include <memory>
#include <vector>

// The list of every file format the program knows. The first one added is
// the native format (Open and Save); the others are reached through Import
// and Export. Menus, file-dialog filters, drag-and-drop and the converter ask
// this list, so a new format is one Add.
class MapFormats {
public:
    // The program's formats, built once.
    static const MapFormats& Standard();

    void Add(std::unique_ptr<IMapFormat> pFormat);

    const std::vector<const IMapFormat*>& All() const { return formats_; }
    const IMapFormat* Native() const { return formats_.empty() ? nullptr : formats_.front(); }
    // The formats with the capability, the native one first.
    std::vector<const IMapFormat*> With(IMapFormat::Capability capability) const;
    // The formats other than the native one with the capability.
    std::vector<const IMapFormat*> Foreign(IMapFormat::Capability capability) const;
    const IMapFormat* ById(const QString& qstrId) const;
    // The format with the capability whose suffix the file name ends in (any
    // case); null when there is none.
    const IMapFormat* ForFile(const QString& qstrFileName, IMapFormat::Capability capability) const;

    // A file-dialog filter for one format: "FreeMind map (*.mm)".
    static QString Filter(const IMapFormat& format);
    // The filters for opening: every readable map, each readable format, all files.
    QString OpenFilter() const;

private:
    std::vector<std::unique_ptr<IMapFormat>> owned_;
    std::vector<const IMapFormat*> formats_;
};
