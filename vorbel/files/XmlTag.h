#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <utility>
#include <vector>

// The element names the .vrb reader tells apart; every other is Other.
enum class XmlName : std::uint8_t { Map, Node, Run, Image, Icon, Note, Picture, Other };

// The name an element's name is, from a QStringView or QLatin1StringView.
template <typename View> XmlName XmlNameOf(View name)
{
    static constexpr std::pair<const char*, XmlName> kNames[] = {
        {"node", XmlName::Node}, {"run", XmlName::Run}, {"image", XmlName::Image},     {"icon", XmlName::Icon},
        {"note", XmlName::Note}, {"map", XmlName::Map}, {"picture", XmlName::Picture},
    };
    for (const auto& [text, value] : kNames)
        if (name == QLatin1StringView(text))
            return value;
    return XmlName::Other;
}

// An attribute of a tag: where its qualified name and value are in the
// text of the tag's batch.
struct XmlAttribute {
    std::uint32_t nName = 0;
    std::uint32_t nNameLength = 0;
    std::uint32_t nValue = 0;
    std::uint32_t nValueLength = 0;
};

// The attributes of one tag, valid while its batch lives.
class XmlAttributes {
public:
    // The value of the attribute of that qualified name; null without one.
    QStringView value(QLatin1StringView qualifiedName) const
    {
        for (std::uint32_t i = 0; i < nCount_; ++i) {
            const XmlAttribute& attribute = pFirst_[i];
            if (QStringView(pText_ + attribute.nName, attribute.nNameLength) == qualifiedName)
                return QStringView(pText_ + attribute.nValue, attribute.nValueLength);
        }
        return QStringView();
    }
    std::uint32_t size() const { return nCount_; }
    QStringView NameAt(std::uint32_t i) const { return QStringView(pText_ + pFirst_[i].nName, pFirst_[i].nNameLength); }
    QStringView ValueAt(std::uint32_t i) const
    {
        return QStringView(pText_ + pFirst_[i].nValue, pFirst_[i].nValueLength);
    }

private:
    friend struct XmlTagBatch;
    const XmlAttribute* pFirst_ = nullptr;
    const char16_t* pText_ = nullptr;
    std::uint32_t nCount_ = 0;
};

struct XmlTag {
    bool bStart = false; // or an end tag
    XmlName name = XmlName::Other;
    XmlAttributes attributes;
    QString qstrText;                  // a picture element's text
    qint64 nLine = 0;                  // where the parser was when it read the tag
    std::uint32_t nFirstAttribute = 0; // in the batch's attributes
};

// Tags read together, with one store for all their attribute names and
// values: no allocation per tag or attribute once the batch was used.
struct XmlTagBatch {
    std::vector<XmlTag> tags;
    std::vector<XmlAttribute> attributes;
    std::vector<char16_t> text;
    qint64 nPosition = 0; // how far into the device the parser had read

    // Room kept, contents gone.
    void Clear()
    {
        tags.clear();
        attributes.clear();
        text.clear();
    }
    // Stores the text; returns where it starts.
    std::uint32_t AddText(QStringView qstrText)
    {
        const auto nAt = static_cast<std::uint32_t>(text.size());
        text.insert(text.end(), qstrText.utf16(), qstrText.utf16() + qstrText.size());
        return nAt;
    }
    // Points every tag at its attributes: once the batch is complete, as
    // the stores do not move after that.
    void Seal()
    {
        for (std::size_t i = 0; i < tags.size(); ++i) {
            XmlTag& tag = tags[i];
            const std::size_t nEnd = i + 1 < tags.size() ? tags[i + 1].nFirstAttribute : attributes.size();
            tag.attributes.pFirst_ = attributes.data() + tag.nFirstAttribute;
            tag.attributes.pText_ = text.data();
            tag.attributes.nCount_ = static_cast<std::uint32_t>(nEnd - tag.nFirstAttribute);
        }
    }
};
