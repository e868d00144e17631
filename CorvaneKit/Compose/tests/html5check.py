#!/usr/bin/python3
"""Checks that each HTML file given parses as HTML5 without a single parse error (html5lib in
strict mode). Prints the first error of a failing file and exits 1."""
import sys

import html5lib

failed = False
for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        data = f.read()
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    try:
        parser.parse(data)
    except html5lib.html5parser.ParseError as error:
        print(f"{path}: {error}")
        failed = True
sys.exit(1 if failed else 0)
