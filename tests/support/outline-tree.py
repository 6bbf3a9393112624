#!/usr/bin/python3
"""Prints the tree an outline file shows, one node a line: depth, a tab, the
text (backslash as \\\\, line breaks as \\n). Usage: outline-tree.py KIND FILE
with KIND markdown (rendered by python3-markdown; headings h1, h2, ... are the
first levels, nested list items below them), html (nested list items) or opml
(outline elements). Notes (div elements of class "note") are not nodes and
are left out."""
import sys
import xml.etree.ElementTree as ElementTree
from html.parser import HTMLParser


def show(depth, text):
    text = text.replace("\r\n", "\n").replace("\r", "\n")
    print("%d\t%s" % (depth, text.replace("\\", "\\\\").replace("\n", "\\n")))


class Tree(HTMLParser):
    """Collects headings and list items of rendered HTML in document order."""

    def __init__(self, spans_only):
        super().__init__(convert_charrefs=True)
        # Only the text in spans: the page's own markup holds white space.
        self.spans_only = spans_only
        self.in_span = False
        self.nodes = []     # [depth, text]
        self.current = None  # node collecting text
        self.heading_depth = -1
        self.list_depth = 0
        self.note_depth = 0  # divs open inside a note

    def handle_starttag(self, tag, attrs):
        if self.note_depth:
            self.note_depth += tag == "div"
            return
        if tag == "div" and ("class", "note") in attrs:
            self.note_depth = 1
            return
        if len(tag) == 2 and tag[0] == "h" and tag[1].isdigit():
            self.heading_depth = int(tag[1]) - 1
            self.current = [self.heading_depth, ""]
            self.nodes.append(self.current)
        elif tag == "ul":
            self.list_depth += 1
            self.current = None
        elif tag == "li":
            self.current = [self.heading_depth + self.list_depth, ""]
            self.nodes.append(self.current)
        elif tag == "span":
            self.in_span = True
        elif tag == "br" and self.current is not None:
            self.current[1] += "\n"

    def handle_endtag(self, tag):
        if self.note_depth:
            self.note_depth -= tag == "div"
            return
        if tag == "span":
            self.in_span = False
        if tag == "ul":
            self.list_depth -= 1
        if tag in ("ul", "li") or tag.startswith("h"):
            self.current = None

    def handle_data(self, data):
        if self.note_depth:
            return
        if self.current is not None and (self.in_span or not self.spans_only):
            self.current[1] += data


def from_html(text, spans_only):
    tree = Tree(spans_only)
    tree.feed(text)
    tree.close()
    for depth, node_text in tree.nodes:
        show(depth, node_text)


def from_opml(path):
    def walk(element, depth):
        for child in element.findall("outline"):
            show(depth, child.get("text", ""))
            walk(child, depth + 1)
    walk(ElementTree.parse(path).getroot().find("body"), 0)


def main():
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "opml":
        from_opml(path)
        return
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if kind == "markdown":
        import markdown
        text = markdown.markdown(text)
    from_html(text, kind == "html")


main()
