"""The one layout of scene and template files, used by every generator here and applied to the
hand-written files by regenerate.py: two spaces of indent; a list of numbers (a vector, a
colour) always on one line; any other list or object on one line when that line fits in
WIDTH columns, else one member a line. Keys keep their order and text is written as it is
(not escaped), so the same data always gives the same bytes."""
import json

WIDTH = 120
INDENT = 2


def _scalar(value):
    return json.dumps(value, ensure_ascii=False)


def _is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def _one_line(value, lines):
    """`lines` keeps each container's line by id, so that nested ones are joined only once."""
    if isinstance(value, dict):
        line = "{" + ", ".join(_scalar(k) + ": " + _one_line(v, lines) for k, v in value.items()) + "}"
    elif isinstance(value, list):
        line = "[" + ", ".join(_one_line(v, lines) for v in value) + "]"
    else:
        return _scalar(value)
    lines[id(value)] = line
    return line


def _format(value, level, lead, lines):
    """`lead`: the columns already taken on this line after the indent (a key and ": ")."""
    line = lines[id(value)] if isinstance(value, (dict, list)) else _scalar(value)
    if not isinstance(value, (dict, list)) or not value:
        return line
    numbers = isinstance(value, list) and all(_is_number(v) for v in value)
    # +1: the comma that may follow.
    if numbers or level * INDENT + lead + len(line) + 1 <= WIDTH:
        return line
    inner = " " * ((level + 1) * INDENT)
    if isinstance(value, dict):
        members = [inner + _scalar(k) + ": " + _format(v, level + 1, len(_scalar(k)) + 2, lines) for k, v in value.items()]
        opening, closing = "{", "}"
    else:
        members = [inner + _format(v, level + 1, 0, lines) for v in value]
        opening, closing = "[", "]"
    return opening + "\n" + ",\n".join(members) + "\n" + " " * (level * INDENT) + closing


def dumps(data):
    """The file's text, ending in a newline."""
    lines = {}
    _one_line(data, lines)
    return _format(data, 0, 0, lines) + "\n"


def write(path, data):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(dumps(data))


def read(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def find(objects, path):
    """The object at `path` ("Club/Stage/DJSet") among `objects` (a scene's roots) and their children."""
    parts = path.split("/")
    obj = next(o for o in objects if o["name"] == parts[0])
    for part in parts[1:]:
        obj = next(c for c in obj.get("children", []) if c["name"] == part)
    return obj


def format_file(path):
    """Rewrites one file in this layout (its data unchanged)."""
    write(path, read(path))
