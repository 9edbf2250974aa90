"""fish.xml: the catalogue as the game reads it (one element per creature picture)."""

from xml.sax.saxutils import quoteattr

from catalogue import creatures


def fish_xml():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<fishes>"]
    for c in creatures():
        lines.append(f"  <fish name={quoteattr(c.name)} color={quoteattr(c.colour)} "
                     f"shape={quoteattr(c.pattern)}/>")
    lines.append("</fishes>")
    return "\n".join(lines) + "\n"
