"""Loads a network input file with the dadoruvudar module and prints what the project reports."""

import sys

import dadoruvudar


def main(path):
    project = dadoruvudar.project()
    code = project.load(path)
    print(f"load({path!r}) -> {code}")
    code = project.init_solver(True)
    print(f"init_solver(True) -> {code}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "examples/two_loops.inp"))
