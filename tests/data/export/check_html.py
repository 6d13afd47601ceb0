# Parses an HTML file with Python's html.parser and checks that every element that
# is opened is closed in order. Prints "OK" and then the page's text (with
# non-breaking blanks as blanks and "<br />" as line ends), or "ERROR ..." and
# exits with 1.
import sys
from html.parser import HTMLParser

VOID = {"br", "meta", "link", "img", "hr", "input"}


class Checker(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.errors = []
        self.text = []
        self.in_body = False

    def handle_starttag(self, tag, attrs):
        if tag == "body":
            self.in_body = True
        if tag == "br":
            self.text.append("\n")
        if tag not in VOID:
            self.stack.append(tag)

    def handle_startendtag(self, tag, attrs):
        if tag == "br":
            self.text.append("\n")

    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag:
            self.errors.append("unexpected </%s> at %s, open: %s" % (tag, self.getpos(), self.stack))
            return
        self.stack.pop()
        if tag == "body":
            self.in_body = False

    def handle_data(self, data):
        # Line ends in the markup are layout only; "<br />" carries the text's.
        if self.in_body:
            self.text.append(data.replace("\r", "").replace("\n", ""))


def main():
    with open(sys.argv[1], "rb") as f:
        raw = f.read()
    checker = Checker()
    checker.feed(raw.decode("utf-8"))
    checker.close()
    if checker.stack:
        checker.errors.append("not closed: %s" % checker.stack)
    if checker.errors:
        print("ERROR " + "; ".join(checker.errors))
        return 1
    text = "".join(checker.text).replace("\xa0", " ")
    sys.stdout.write("OK\n")
    sys.stdout.flush()
    sys.stdout.buffer.write(text.encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
