"""Turns the worked example of docs/sequences.md into a bash script that runs
it verbatim: each code block is run as it stands, in order, in one shell; a
block starting with "$ " is a command followed by the output the guide
shows, "..." standing for what it leaves out, which the script checks; a
line starting with "tovik " runs the saver through the function try_saver
that the test defines.

Usage: python3 guide_example.py GUIDE >SCRIPT
"""
import shlex
import sys

text = open(sys.argv[1], encoding="utf-8").read()
example = text[text.index("## A worked example"):]
lines = example.split("\n")

blocks, block = [], []
for line in lines + ["end"]:
    if line.startswith("        ") or (line.strip() == "" and block):
        block.append(line[8:])
        continue
    while block and block[-1].strip() == "":
        block.pop()
    if block:
        blocks.append(block)
    block = []

out = ["set -e"]
for n, block in enumerate(blocks):
    if block[0].startswith("$ "):
        command = block[0][2:]
        pieces = []
        for line in block[1:]:
            for piece in line.strip().split("..."):
                if piece.strip():
                    pieces.append(piece.strip())
        clean = any("0 errors, 0 warnings" in p for p in pieces)
        out.append(f"code=0; {command} >\"$WORK/step{n}.out\" 2>&1 || code=$?")
        out.append(f"[ $code -eq {0 if clean else 1} ] || "
                   f"fail {shlex.quote(command)}\" exited with $code: $(cat \"$WORK/step{n}.out\")\"")
        for piece in pieces:
            out.append(f"grep -qF -- {shlex.quote(piece)} \"$WORK/step{n}.out\" || "
                       f"fail {shlex.quote(command + ' did not say: ' + piece)}\": $(cat \"$WORK/step{n}.out\")\"")
    elif all(line.startswith("tovik ") or not line.strip() for line in block):
        for line in block:
            if line.strip():
                out.append("try_saver " + line[len("tovik "):])
    else:
        out.extend(block)
print("\n".join(out))
