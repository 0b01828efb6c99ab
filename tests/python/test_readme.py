"""The README's Python examples run as written, from a folder laid out like the project root, and
print what the README says they print."""

import contextlib
import io
import os
import re
import shutil

from conftest import EXAMPLES, ROOT

# A Python block, then optionally the word "prints" on a line of its own and the block of what
# the Python block prints.
BLOCK = re.compile(r"```python\n(.*?)```\n(?:\nprints\n\n```\n(.*?)```\n)?", re.S)


def readme_examples():
    return BLOCK.findall((ROOT / "README.md").read_text())


def lines(text):
    # Editors strip trailing blanks in a README, so lines are compared without them.
    return [line.rstrip() for line in text.splitlines()]


def test_every_readme_example_prints_what_the_readme_says(tmp_path):
    examples = readme_examples()
    assert len(examples) >= 5
    # The examples name files under examples/ and write reports beside it, so they run in a
    # scratch folder holding a copy of examples/.
    shutil.copytree(EXAMPLES, tmp_path / "examples")
    old = os.getcwd()
    os.chdir(tmp_path)
    try:
        namespace = {}  # later examples use what earlier ones imported, as a reader's session does
        for number, (code, expected) in enumerate(examples, 1):
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                exec(compile(code, f"README example {number}", "exec"), namespace)
            if expected:
                assert lines(out.getvalue()) == lines(expected), f"README example {number}"
    finally:
        os.chdir(old)
