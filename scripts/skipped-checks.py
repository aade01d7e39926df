#!/usr/bin/env python3
"""Names the checks that a ctest run skipped, one a line, from its JUnit file: whole tests
that skipped (their SKIP_RETURN_CODE) and QtTest cases that called QSKIP, each with its reason;
nothing that ran after all.
   skipped-checks.py JUNIT.xml LABEL"""
import collections
import re
import sys
import xml.etree.ElementTree as ET

junit, label = sys.argv[1], sys.argv[2]
for case in ET.parse(junit).getroot().iter('testcase'):
    name = case.get('name')
    out = case.findtext('system-out') or ''
    if case.find('skipped') is not None:
        reason = re.search(r'^SKIP:?\s*(.+)$', out, re.M)
        print(f'{name} ({label}): {reason.group(1) if reason else "skipped"}')
        continue
    # QtTest: "SKIP   : tst_X::function(tag) reason"; one line per case, grouped by reason.
    # A case that also passed or failed ran after all (a skip inside it, a second run of
    # it): it is no skipped check.
    # A function whose other rows ran is named by its skipped rows.
    ran = set(re.findall(r'^(?:PASS|FAIL!|XFAIL|XPASS)\s+:\s+(\S+?\(.*?\))', out, re.M))
    ran_functions = {case.split('(', 1)[0] for case in ran}
    tags = collections.OrderedDict()
    for m in re.finditer(r'^SKIP\s+:\s+(\S+?)\((.*?)\)\s+(.*)$', out, re.M):
        function, tag, reason = m.groups()
        if f'{function}({tag})' in ran:
            continue
        if function in ran_functions:
            function = f'{function}({tag})'
        tags.setdefault((function, reason), []).append(tag)
    for (function, reason), cases in tags.items():
        count = f', {len(cases)} cases' if len(cases) > 1 else ''
        print(f'{function} ({label}{count}): {reason}')
