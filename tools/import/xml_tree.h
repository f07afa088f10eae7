// A small reader of XML documents into a tree of elements, enough for the
// animation files of desktop pets: elements, attributes, text, CDATA
// sections and the predefined and numeric character references. Comments,
// processing instructions and a document type are skipped; entities a
// document declares are not expanded.
#ifndef TOVIK_TOOLS_IMPORT_XML_TREE_H
#define TOVIK_TOOLS_IMPORT_XML_TREE_H

#include <map>
#include <string>
#include <vector>

namespace importer {

struct XmlElement {
    std::string name;  // without a namespace prefix
    std::map<std::string, std::string> attributes;
    std::string text;  // the text directly inside it, CDATA included
    std::vector<XmlElement> children;

    // The first child of that name, or nullptr.
    const XmlElement* Child(const std::string& childName) const;
    std::vector<const XmlElement*> Children(const std::string& childName) const;
    // The text of the first child of that name, blanks around it taken
    // away; empty when there is none.
    std::string ChildText(const std::string& childName) const;
    std::string Attribute(const std::string& attribute) const;
};

// The document's root element. Throws ArtError naming source and the line
// for a document that is not well formed as far as this reader sees.
XmlElement ParseXml(const std::string& text, const std::string& source);

}  // namespace importer

#endif
