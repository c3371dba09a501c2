#!/usr/bin/env python3
"""Whole tevrin-dap sessions, driven the way an editor drives them.

A small client speaks the Debug Adapter Protocol to the built tevrin-dap over its standard
input and output (and once over --port), on the demo with the real plug-ins and on small
fixtures assembled with zqasm, bound to stand-in plug-ins. Each group of sessions is one
ctest test:

    dap_sessions.py GROUP --dap PATH --zqasm PATH --demo PRJ --demo-source DIR
                          --stand-ins DIR --sound PATH --zqdata PATH
"""

import argparse
import base64
import json
import os
import queue
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

PATHS = None  # the command line's paths, set in main()

# Generous: only so that a hanging adapter cannot hang the suite.
WAIT_SECONDS = 60

# The fixture: a main file with an included subroutine and an interrupt handler entered by
# BRK. The comments give each line's number; the tests name lines by them.
PROGRAM = """\
; the adapter's fixture                     1
        ORG 8000H                  ;       2
Reset:  LDX #0FFH                  ; 8000H 3
        TXS                        ; 8002H 4
        LDA #00H                   ; 8003H 5
        STA 1800H                  ; 8005H 6
        STA 1801H                  ; 8008H 7
Main:                              ;       8
        JSR Bump                   ; 800BH 9
        NOP                        ; 800EH 10
        BRK #00H                   ; 800FH 11
        NOP                        ; 8011H 12
        BRA Main                   ; 8012H 13
        INCLUDE "bump.inc"         ;       14
Handler:                           ;       15
        INC 1801H                  ; 801BH 16
        RTI                        ; 801EH 17
        ORG 0FFFCH
        DW Reset
        DW Handler
"""

# Nested calls, and a subroutine called from the handler of a BRK inside another one.
NESTED = """\
; nested calls                               1
        ORG 8000H                  ;       2
Reset:  LDX #0FFH                  ; 8000H 3
        TXS                        ; 8002H 4
Loop:   JSR Outer                  ; 8003H 5
        BRA Loop                   ; 8006H 6
Outer:  JSR Inner                  ; 8008H 7
        BRK #00H                   ; 800BH 8
        NOP                        ; 800DH 9
        RTS                        ; 800EH 10
Inner:  NOP                        ; 800FH 11
        RTS                        ; 8010H 12
Handler: JSR Inner                 ; 8011H 13
        RTI                        ; 8014H 14
        ORG 0FFFCH
        DW Reset
        DW Handler
"""

BUMP = """\
; the subroutine                             1
Bump:   INC 1800H                  ; 8014H 2
        LDA 1800H                  ; 8017H 3
        RTS                        ; 801AH 4
"""


def frame(body):
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


class Adapter:
    """One tevrin-dap process and the messages it sends."""

    def __init__(self, folder, program_folder=None, port=False):
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        if program_folder:
            env["TEVRIN_PROGRAM_FOLDER"] = program_folder
        args = [PATHS.dap] + (["--port", "0"] if port else [])
        self.stderr = open(os.path.join(folder, "adapter.err"), "w+b")
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self.stderr, cwd=folder, env=env)
        self.socket = None
        if port:
            self.socket = socket.create_connection(("127.0.0.1", self._listening_port()))
            self._write = self.socket.sendall
            reader = self.socket.makefile("rb")
        else:
            self._write = self._write_pipe
            reader = self.process.stdout
        self.seq = 0
        self.messages = queue.Queue()
        self.events = []  # every event so far, in order
        self.responses = {}
        threading.Thread(target=self._read, args=(reader,), daemon=True).start()

    def _listening_port(self):
        deadline = time.time() + WAIT_SECONDS
        while time.time() < deadline:
            self.stderr.seek(0)
            found = re.search(rb"listening on 127\.0\.0\.1:(\d+)", self.stderr.read())
            if found:
                return int(found.group(1))
            time.sleep(0.05)
        raise AssertionError("tevrin-dap did not say where it listens")

    def _write_pipe(self, data):
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def _read(self, reader):
        while True:
            header = b""
            while not header.endswith(b"\r\n\r\n"):
                byte = reader.read(1)
                if not byte:
                    self.messages.put(None)
                    return
                header += byte
            length = int(re.search(rb"Content-Length: (\d+)", header).group(1))
            self.messages.put(json.loads(reader.read(length)))

    def _next(self, deadline):
        try:
            message = self.messages.get(timeout=max(0.0, deadline - time.time()))
        except queue.Empty:
            raise AssertionError("tevrin-dap sent nothing in time") from None
        if message is None:
            raise AssertionError("tevrin-dap closed its output")
        if message["type"] == "event":
            self.events.append(message)
        else:
            self.responses[message["request_seq"]] = message
        return message

    def send_raw(self, data):
        self._write(data)

    def send(self, command, arguments=None):
        self.seq += 1
        message = {"seq": self.seq, "type": "request", "command": command}
        if arguments is not None:
            message["arguments"] = arguments
        body = json.dumps(message).encode()
        self._write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        return self.seq

    def response(self, seq):
        deadline = time.time() + WAIT_SECONDS
        while seq not in self.responses:
            self._next(deadline)
        return self.responses.pop(seq)

    def request(self, command, arguments=None):
        return self.response(self.send(command, arguments))

    def ok(self, command, arguments=None):
        """The body of a successful response."""
        response = self.request(command, arguments)
        assert response["success"], "%s failed: %s" % (command, response.get("message"))
        return response.get("body", {})

    def event(self, name, after=0):
        """The first event of that name from index `after` of the events on."""
        deadline = time.time() + WAIT_SECONDS
        while True:
            for i in range(after, len(self.events)):
                if self.events[i]["event"] == name:
                    return self.events[i]
            self._next(deadline)

    def stop(self, action):
        """Sends a request that ends in a stop and returns the stopped event's body."""
        mark = len(self.events)
        self.ok(action, {"threadId": 1})
        return self.event("stopped", mark)["body"]

    def close(self):
        if self.process.poll() is None:
            try:
                self.request("disconnect")
            except AssertionError:
                pass
        try:
            status = self.process.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            status = self.process.wait()
        if self.socket:
            self.socket.close()
        self.stderr.close()
        return status


class Session(unittest.TestCase):
    """A temporary folder with stand-in plug-ins and the fixture assembled into it."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tevrin-dap-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.plugins = os.path.join(self.folder, "plugins")
        os.mkdir(self.plugins)
        for file, target in (("Lumsel.dll", "lcd_good/Lumsel.dll"), ("ZqKey.dll", "key_good/ZqKey.dll"),
                             ("QV5820.dll", "display_good/QV5820.dll")):
            os.symlink(os.path.join(PATHS.stand_ins, target), os.path.join(self.plugins, file))
        os.symlink(PATHS.sound, os.path.join(self.plugins, "Aurix30.dll"))
        os.symlink(PATHS.zqdata, os.path.join(self.plugins, "ZqData.dll"))
        self.adapters = []

    def tearDown(self):
        # Every adapter ends cleanly (a sanitizer's report would end it otherwise).
        for adapter in self.adapters:
            self.assertEqual(adapter.close(), 0, "tevrin-dap did not end with 0")

    def path(self, name):
        return os.path.join(self.folder, name)

    def assemble(self, name, source, includes=None):
        """Assembles name.asm (and its included files) into a project; returns its path."""
        for file, text in dict(includes or {}, **{name + ".asm": source}).items():
            with open(self.path(file), "w") as out:
                out.write(text)
        subprocess.run([PATHS.zqasm, self.path(name + ".asm"), "-o", self.path(name + ".bin"),
                        "-l", self.path(name + ".lst"), "-m", self.path(name + ".map")],
                       check=True, capture_output=True)
        with open(self.path(name + ".prj"), "w") as out:
            out.write("$[LoadFile]$\n%s.bin 0 38000\n$[ListFile]$\n%s.lst\n$[MapFile]$\n%s.map\n" % (name, name, name))
        return self.path(name + ".prj")

    def adapter(self, program_folder="stand-ins", port=False):
        adapter = Adapter(self.folder, self.plugins if program_folder == "stand-ins" else program_folder, port)
        self.adapters.append(adapter)
        return adapter

    def launch(self, project, breakpoints=None, **arguments):
        """initialize, launch, the initialized event, break points, configurationDone."""
        dap = self.adapter()
        dap.ok("initialize", {"adapterID": "tevrin", "linesStartAt1": True})
        dap.ok("launch", dict({"project": project, "stopOnEntry": True}, **arguments))
        dap.event("initialized")
        for file, lines in (breakpoints or {}).items():
            dap.ok("setBreakpoints", {"source": {"path": self.path(file)},
                                      "breakpoints": [{"line": line} for line in lines]})
        mark = len(dap.events)
        dap.ok("configurationDone")
        if arguments.get("stopOnEntry", True):
            self.assertEqual(dap.event("stopped", mark)["body"]["reason"], "entry")
        return dap

    def fixture(self, **arguments):
        return self.launch(self.assemble("prog", PROGRAM, {"bump.inc": BUMP}), **arguments)

    def frames(self, dap):
        """The whole stack trace as (file name, line, frame name), PC's frame first."""
        body = dap.ok("stackTrace", {"threadId": 1})
        self.assertEqual(body["totalFrames"], len(body["stackFrames"]))
        return [(os.path.basename(f.get("source", {}).get("path", f.get("source", {}).get("name", "?"))), f["line"],
                 f["name"]) for f in body["stackFrames"]]

    def frame(self, dap):
        return dap.ok("stackTrace", {"threadId": 1, "levels": 1})["stackFrames"][0]

    def where(self, dap):
        """The current frame's file name and line."""
        frame = self.frame(dap)
        return os.path.basename(frame.get("source", {}).get("path", "?")), frame["line"]

    def variables(self, dap, scope):
        scopes = {s["name"]: s["variablesReference"] for s in dap.ok("scopes", {"frameId": 1})["scopes"]}
        return {v["name"]: v["value"] for v in dap.ok("variables", {"variablesReference": scopes[scope]})["variables"]}

    def memory(self, dap, address, count):
        body = dap.ok("readMemory", {"memoryReference": "0x%04x" % address, "count": count})
        return base64.b64decode(body["data"])

    def failure(self, dap, command, arguments=None):
        """The message of a response that must be an error."""
        response = dap.request(command, arguments)
        self.assertFalse(response["success"], command)
        self.assertEqual(response["body"]["error"]["format"], response["message"])
        return response["message"]


class Protocol(Session):
    """Framing, malformed input and the requests that must be refused."""

    def test_malformed_input_gets_an_error_each_and_the_adapter_goes_on(self):
        dap = self.adapter()
        cases = [
            (b"Content-Length: x2\r\n\r\n", "The Content-Length \"x2\" is not a byte count."),
            (b"Content-Type: json\r\n\r\n", "The header has no Content-Length."),
            (b"Content-Length: 9\r\n\r\n{\"seq\": 1", "The message is not JSON: "),
            (b"Content-Length: 2\r\n\r\n[]", "The message is not a request"),
            (frame(b'{"seq": 5, "type": "event", "event": 1}'), "The message is not a request"),
            (frame(b'{"seq": 6, "type": "request", "command": 7}'), "The message is not a request"),
        ]
        for data, text in cases:
            dap.send_raw(data)
            message = dap._next(time.time() + WAIT_SECONDS)
            self.assertEqual(message["type"], "response", data)
            dap.responses.pop(message["request_seq"])
            self.assertFalse(message["success"], data)
            self.assertTrue(message["message"].startswith(text), (data, message["message"]))
        self.assertEqual(self.failure(dap, "frobnicate"), "tevrin-dap knows no request \"frobnicate\".")
        for command in ("stackTrace", "continue", "setBreakpoints", "readMemory"):
            self.assertEqual(self.failure(dap, command, {}), "No program is launched yet: send launch first.")
        self.assertTrue(dap.ok("initialize", {"adapterID": "tevrin"})["supportsConfigurationDoneRequest"])

    def test_initialize_claims_what_works_and_nothing_else(self):
        caps = self.adapter().ok("initialize", {"adapterID": "tevrin"})
        for claimed in ("supportsConfigurationDoneRequest", "supportsFunctionBreakpoints",
                        "supportsInstructionBreakpoints", "supportsSetVariable", "supportsReadMemoryRequest",
                        "supportsWriteMemoryRequest", "supportsDisassembleRequest", "supportsRestartRequest",
                        "supportsTerminateRequest", "supportsEvaluateForHovers", "supportsExceptionInfoRequest",
                        "supportsConditionalBreakpoints", "supportsHitConditionalBreakpoints", "supportsLogPoints",
                        "supportsDataBreakpoints", "supportsStepBack"):
            self.assertIs(caps.get(claimed), True, claimed)

    def test_a_launch_that_cannot_load_says_why_and_a_later_one_works(self):
        dap = self.adapter()
        dap.ok("initialize", {"adapterID": "tevrin"})
        self.assertEqual(self.failure(dap, "launch", {}),
                         "launch needs \"project\": the path of the project file (.prj).")
        self.assertEqual(self.failure(dap, "launch", {"project": "x.prj", "realtime": "yes"}),
                         "The launch attribute \"realtime\" must be true or false.")
        missing = self.path("missing.prj")
        self.assertEqual(self.failure(dap, "launch", {"project": missing}), "Can't load the project %s." % missing)
        self.assertEqual(self.failure(dap, "attach", {}),
                         "tevrin-dap starts the simulation itself: use launch, not attach.")
        project = self.assemble("prog", PROGRAM, {"bump.inc": BUMP})
        dap.ok("launch", {"project": project, "stopOnEntry": True})
        dap.event("initialized")
        # Without the plug-ins the launch says what the debugger would say.
        empty = self.path("no-plugins")
        os.mkdir(empty)
        bare = self.adapter(program_folder=empty)
        self.assertEqual(self.failure(bare, "launch", {"project": project}), "Dll Load Error!: Can't load Lumsel.dll.")

    def test_going_back_with_nothing_behind_is_refused_clearly(self):
        dap = self.fixture()
        for command in ("stepBack", "reverseContinue"):
            self.assertEqual(self.failure(dap, command, {"threadId": 1}), "There is no earlier state in the history.")
        body = dap.stop("next")
        self.assertEqual(body["reason"], "step")
        self.assertEqual(self.where(dap), ("prog.asm", 4))

    def test_the_vscode_extension_declares_what_the_adapter_reads(self):
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "editors", "vscode",
                               "package.json")) as manifest:
            debugger = json.load(manifest)["contributes"]["debuggers"][0]
        self.assertEqual(debugger["type"], "tevrin")
        attributes = debugger["configurationAttributes"]["launch"]["properties"]
        for snippet in debugger["configurationSnippets"]:
            self.assertLessEqual(set(snippet["body"]) - {"type", "request", "name"}, set(attributes))
        dap = self.adapter()
        dap.ok("initialize", {"adapterID": "tevrin"})
        # Each attribute is read: a value of the wrong kind is refused by its name.
        for name in attributes:
            self.assertIn('"%s"' % name, self.failure(dap, "launch", {"project": "x.prj", name: {"wrong": 1}}))
        # Their defaults make a launch.
        arguments = {name: attribute["default"] for name, attribute in attributes.items() if "default" in attribute}
        arguments = json.loads(json.dumps(arguments).replace("${workspaceFolder}", self.folder))
        arguments["project"] = self.assemble("prog", PROGRAM, {"bump.inc": BUMP})
        dap.ok("launch", arguments)
        dap.event("initialized")

    def test_a_session_over_tcp_on_the_loopback(self):
        project = self.assemble("prog", PROGRAM, {"bump.inc": BUMP})
        dap = self.adapter(port=True)
        # This editor counts lines and columns from 0.
        dap.ok("initialize", {"adapterID": "tevrin", "linesStartAt1": False, "columnsStartAt1": False})
        dap.ok("launch", {"project": project, "stopOnEntry": True})
        dap.event("initialized")
        placed = dap.ok("setBreakpoints", {"source": {"path": self.path("prog.asm")}, "breakpoints": [{"line": 7}]})
        self.assertEqual(placed["breakpoints"][0]["line"], 8)  # line 8 from 1 is 9, which has code
        dap.ok("configurationDone")
        self.assertEqual(dap.event("stopped")["body"]["reason"], "entry")
        self.assertEqual(self.where(dap), ("prog.asm", 2))
        self.assertEqual(self.frame(dap)["column"], 0)
        self.assertEqual(dap.stop("continue")["reason"], "breakpoint")
        self.assertEqual(self.where(dap), ("prog.asm", 8))
        dap.ok("disconnect")
        self.assertEqual(dap.process.wait(timeout=WAIT_SECONDS), 0)


class Demo(Session):
    """The demo firmware with the real plug-ins beside tevrin-dap."""

    def demo_line(self, label):
        """The line of demo.asm that defines a label."""
        with open(os.path.join(PATHS.demo_source, "demo.asm")) as source:
            for number, text in enumerate(source, 1):
                if text.startswith(label + ":"):
                    return number
        raise AssertionError("no label " + label)

    def demo(self, **arguments):
        dap = self.adapter(program_folder=None)
        dap.ok("initialize", {"adapterID": "tevrin"})
        dap.ok("launch", dict({"project": PATHS.demo, "sourceFolders": [PATHS.demo_source]}, **arguments))
        dap.event("initialized")
        return dap

    def test_a_source_break_point_in_the_demo_stops_at_its_line(self):
        dap = self.demo(stopOnEntry=True)
        label = self.demo_line("MainLoop")  # a label alone: the break point lands on the next line
        placed = dap.ok("setBreakpoints", {"source": {"path": os.path.join(PATHS.demo_source, "demo.asm")},
                                           "breakpoints": [{"line": label}]})["breakpoints"]
        self.assertEqual(len(placed), 1)
        self.assertTrue(placed[0]["verified"])
        self.assertEqual(placed[0]["line"], label + 1)
        dap.ok("configurationDone")
        self.assertEqual(dap.event("stopped")["body"]["reason"], "entry")
        self.assertEqual(self.where(dap), ("demo.asm", self.demo_line("Reset") + 1))
        body = dap.stop("continue")
        self.assertEqual(body["reason"], "breakpoint")
        self.assertEqual(body["hitBreakpointIds"], [placed[0]["id"]])
        frame = self.frame(dap)
        self.assertEqual(frame["source"]["path"], os.path.join(PATHS.demo_source, "demo.asm"))
        self.assertEqual(frame["line"], label + 1)
        self.assertEqual(frame["name"], "MainLoop")
        # The plug-ins' log came as output: the keyboard tells the keys of the project.
        outputs = [e["body"]["output"] for e in dap.events if e["event"] == "output"]
        self.assertTrue(any(o.startswith("[ZQKey]") for o in outputs), outputs)

        mark = len(dap.events)
        dap.ok("terminate")
        self.assertEqual(dap.event("exited", mark)["body"]["exitCode"], 0)
        dap.event("terminated", mark)
        dap.ok("disconnect")
        self.assertEqual(dap.process.wait(timeout=WAIT_SECONDS), 0)

    def test_pause_during_a_free_run_of_the_demo(self):
        dap = self.demo(stopOnEntry=False, realtime=False)
        dap.ok("configurationDone")
        time.sleep(0.3)
        self.assertEqual(self.failure(dap, "stackTrace", {"threadId": 1}), "The program is running: pause it first.")
        self.assertEqual(dap.stop("pause")["reason"], "pause")
        registers = self.variables(dap, "Registers")
        self.assertGreater(int(registers["Cycles"]), 0)


class Stepping(Session):
    """Step over, step in, an interrupt handler, restart."""

    def test_next_steps_over_a_subroutine_call(self):
        dap = self.fixture(breakpoints={"prog.asm": [9]}, stopOnEntry=False)
        self.assertEqual(dap.event("stopped")["body"]["reason"], "breakpoint")
        self.assertEqual(self.where(dap), ("prog.asm", 9))
        self.assertEqual(self.memory(dap, 0x1800, 1), b"\x00")
        self.assertEqual(dap.stop("next")["reason"], "step")
        self.assertEqual(self.where(dap), ("prog.asm", 10))
        self.assertEqual(self.memory(dap, 0x1800, 1), b"\x01")  # the subroutine ran
        self.assertEqual(dap.stop("next")["reason"], "step")    # not a call: one instruction
        self.assertEqual(self.where(dap), ("prog.asm", 11))

    def test_step_in_enters_the_included_subroutine_and_runs_back(self):
        dap = self.fixture(breakpoints={"prog.asm": [9]}, stopOnEntry=False)
        dap.event("stopped")
        self.assertEqual(dap.stop("stepIn")["reason"], "step")
        frame = self.frame(dap)
        self.assertEqual(frame["source"]["path"], self.path("bump.inc"))
        self.assertEqual((frame["line"], frame["name"]), (2, "Bump"))
        for line in (3, 4):
            dap.stop("stepIn")
            self.assertEqual(self.where(dap), ("bump.inc", line))
        dap.stop("stepIn")
        self.assertEqual(self.where(dap), ("prog.asm", 10))

    def test_the_stack_trace_inside_the_interrupt_handler(self):
        dap = self.fixture(breakpoints={"prog.asm": [15]}, stopOnEntry=False)  # the label: lands on 16
        body = dap.event("stopped")["body"]
        self.assertEqual(body["reason"], "breakpoint")
        self.assertEqual(self.frames(dap), [("prog.asm", 16, "Handler [BRK at 800FH]"), ("prog.asm", 11, "Main+4")])
        self.assertEqual(self.variables(dap, "Flags")["I"], "1")  # BRK entered with interrupts off
        dap.stop("stepIn")
        dap.stop("stepIn")  # RTI: back after the BRK's two bytes
        self.assertEqual(self.where(dap), ("prog.asm", 12))
        self.assertEqual(self.memory(dap, 0x1801, 1), b"\x01")

    def test_step_out_leaves_the_subroutine_or_handler_it_is_in(self):
        dap = self.fixture()
        body = dap.stop("stepOut")  # no frame to return from: one step
        self.assertEqual((body["reason"], self.where(dap)), ("step", ("prog.asm", 4)))
        dap.ok("setFunctionBreakpoints", {"breakpoints": [{"name": "Bump"}, {"name": "Handler"}]})
        self.assertEqual(dap.stop("continue")["reason"], "breakpoint")
        self.assertEqual(self.where(dap), ("bump.inc", 2))
        self.assertEqual(dap.stop("stepOut")["reason"], "step")
        self.assertEqual(self.where(dap), ("prog.asm", 10))
        self.assertEqual(self.memory(dap, 0x1800, 1), b"\x01")
        self.assertEqual(dap.stop("continue")["reason"], "breakpoint")
        self.assertEqual(self.where(dap), ("prog.asm", 16))
        self.assertEqual(dap.stop("stepOut")["reason"], "step")  # through the RTI
        self.assertEqual(self.where(dap), ("prog.asm", 12))
        self.assertEqual(self.memory(dap, 0x1801, 1), b"\x01")

    def test_step_out_passes_the_returns_of_nested_calls_and_interrupts(self):
        dap = self.launch(self.assemble("nested", NESTED))
        dap.ok("setFunctionBreakpoints", {"breakpoints": [{"name": "Outer"}]})
        dap.stop("continue")
        dap.ok("setFunctionBreakpoints", {"breakpoints": []})
        self.assertEqual(self.where(dap), ("nested.asm", 7))
        # Inner's RTS, the handler's own call and its RTI all come before Outer's RTS.
        self.assertEqual(dap.stop("stepOut")["reason"], "step")
        self.assertEqual(self.frames(dap), [("nested.asm", 6, "Loop+3")])
        # Out of a subroutine the handler called, then out of the handler.
        dap.ok("setFunctionBreakpoints", {"breakpoints": [{"name": "Handler"}]})
        dap.stop("continue")
        dap.ok("setFunctionBreakpoints", {"breakpoints": []})
        dap.stop("stepIn")
        self.assertEqual(self.where(dap), ("nested.asm", 11))
        dap.stop("stepOut")
        self.assertEqual(self.where(dap), ("nested.asm", 14))
        dap.stop("stepOut")
        self.assertEqual(self.where(dap), ("nested.asm", 9))

    def test_the_stack_trace_names_each_caller_at_its_source_line(self):
        dap = self.launch(self.assemble("nested", NESTED))
        dap.ok("setFunctionBreakpoints", {"breakpoints": [{"name": "Inner"}]})
        dap.stop("continue")
        self.assertEqual(self.frames(dap), [("nested.asm", 11, "Inner"), ("nested.asm", 7, "Outer"),
                                            ("nested.asm", 5, "Loop")])
        dap.stop("continue")  # called again from the handler of the BRK in Outer
        self.assertEqual(self.frames(dap), [("nested.asm", 11, "Inner"),
                                            ("nested.asm", 13, "Handler [BRK at 800BH]"),
                                            ("nested.asm", 8, "Outer+3"), ("nested.asm", 5, "Loop")])
        body = dap.ok("stackTrace", {"threadId": 1, "startFrame": 1, "levels": 2})
        self.assertEqual(([f["id"] for f in body["stackFrames"]], body["totalFrames"]), ([2, 3], 4))
        self.assertEqual(body["stackFrames"][1]["instructionPointerReference"], "0x800b")
        # Every frame has the scopes; a frame that is not there has none.
        self.assertEqual(len(dap.ok("scopes", {"frameId": 4})["scopes"]), 4)
        self.assertEqual(self.failure(dap, "scopes", {"frameId": 5}), "There is no frame 5.")

    def test_restart_loads_again_and_keeps_the_break_points(self):
        dap = self.fixture(breakpoints={"prog.asm": [10]}, stopOnEntry=False)
        dap.event("stopped")
        self.assertEqual(self.memory(dap, 0x1800, 1), b"\x01")
        mark = len(dap.events)
        dap.ok("restart")
        self.assertEqual(dap.event("stopped", mark)["body"]["reason"], "breakpoint")
        self.assertEqual(self.where(dap), ("prog.asm", 10))
        self.assertEqual(self.memory(dap, 0x1800, 1), b"\x01")  # from the reset on, once


class Inspection(Session):
    """Registers, flags, I/O registers, the watch, values, memory and disassembly."""

    def test_registers_and_flags_are_variables_and_can_be_set(self):
        dap = self.fixture(watch=["Main", "1800H", "12G"])
        registers = self.variables(dap, "Registers")
        self.assertEqual(registers["PC"], "8000H")
        self.assertEqual(set(registers), {"PC", "SP", "A", "X", "Cycles"})
        self.assertEqual(list(self.variables(dap, "Flags")), ["N", "Z", "C", "I", "D", "V", "B"])
        scopes = {s["name"]: s["variablesReference"] for s in dap.ok("scopes", {"frameId": 1})["scopes"]}
        cases = [
            ("Registers", "A", "42H", "42H"),
            ("Registers", "X", "1010b", "0AH"),
            ("Registers", "PC", "8003H", "8003H"),
            ("Flags", "C", "3", "1"),
            ("Flags", "Z", "0", "0"),
            ("I/O Registers", "DAC", "0A5H", "A5H"),
            ("Watch", "1800H", "77H", "77h"),
        ]
        for scope, name, text, shown in cases:
            body = dap.ok("setVariable", {"variablesReference": scopes[scope], "name": name, "value": text})
            self.assertEqual(body["value"], shown, name)
            self.assertEqual(self.variables(dap, scope)[name], shown, name)
        self.assertEqual(self.memory(dap, 0x1800, 1), b"\x77")
        self.assertEqual(self.where(dap), ("prog.asm", 5))  # the new PC
        # What "Add to Watch" evaluates names the same byte; port C is not the CPU's PC.
        io = dap.ok("variables", {"variablesReference": scopes["I/O Registers"]})["variables"]
        for variable in io:
            body = dap.ok("evaluate", {"expression": variable["evaluateName"], "context": "watch"})
            self.assertEqual(body["memoryReference"], variable["memoryReference"], variable["name"])
        watch = self.variables(dap, "Watch")
        self.assertEqual(watch, {"Main": "20h", "1800H": "77h", "12G": "Error Input"})
        self.assertEqual(self.failure(dap, "setVariable", {"variablesReference": scopes["Registers"], "name": "A",
                                                           "value": "12G"}),
                         "\"12G\" is not a value text (C000H, 17O, 1010b or 192).")
        self.assertEqual(self.failure(dap, "setVariable", {"variablesReference": scopes["Registers"],
                                                           "name": "Cycles", "value": "0"}),
                         "Registers has no changeable value named \"Cycles\".")
        self.assertEqual(dap.stop("stepIn")["reason"], "step")  # runs on from the set PC
        self.assertEqual(self.where(dap), ("prog.asm", 6))

    def test_evaluate_reads_registers_symbols_and_value_texts(self):
        dap = self.fixture()
        dap.ok("setVariable", {"variablesReference": 1, "name": "A", "value": "5AH"})
        cases = [
            ("A", "5AH", None),
            ("pc", "8000H", None),
            ("I", "1", None),
            ("Main", "20H at 800BH", "0x800b"),
            ("8000H", "A2H at 8000H", "0x8000"),
            ("TMRCTL", None, "0x0016"),
        ]
        for text, result, reference in cases:
            body = dap.ok("evaluate", {"expression": text, "context": "hover"})
            if result is not None:
                self.assertEqual(body["result"], result, text)
            self.assertEqual(body.get("memoryReference"), reference, text)
        self.assertEqual(self.failure(dap, "evaluate", {"expression": "Nowhere", "context": "watch"}),
                         "\"Nowhere\" is no register, no symbol of the map and no address below 10000H.")

    def test_memory_reads_writes_and_disassembles(self):
        dap = self.fixture()
        self.assertEqual(self.memory(dap, 0x8000, 8), bytes([0xA2, 0xFF, 0x9A, 0xA9, 0x00, 0x8D, 0x00, 0x18]))
        tail = dap.ok("readMemory", {"memoryReference": "0xfffc", "offset": 2, "count": 4})
        self.assertEqual(base64.b64decode(tail["data"]), bytes([0x1B, 0x80]))  # the interrupt vector
        self.assertEqual(tail["unreadableBytes"], 2)
        written = dap.ok("writeMemory", {"memoryReference": "1800H", "data": base64.b64encode(b"\x11\x22\x33").decode()})
        self.assertEqual(written["bytesWritten"], 3)
        self.assertEqual(self.memory(dap, 0x1800, 3), b"\x11\x22\x33")
        self.assertEqual(self.failure(dap, "writeMemory", {"memoryReference": "0x1800", "data": "**"}),
                         "writeMemory needs a memoryReference and base64 data.")

        body = dap.ok("disassemble", {"memoryReference": "0x800b", "instructionOffset": -2, "instructionCount": 4,
                                      "resolveSymbols": True})
        lines = [(i["address"], i["instruction"], i.get("symbol"), i.get("line")) for i in body["instructions"]]
        self.assertEqual(lines, [("0x8005", "STA 1800H", None, 6), ("0x8008", "STA 1801H", None, 7),
                                 ("0x800b", "JSR 8014H", "Main", 9), ("0x800e", "NOP", None, 10)])

    def test_a_source_not_on_disk_comes_from_the_listing(self):
        project = self.assemble("prog", PROGRAM, {"bump.inc": BUMP})
        os.remove(self.path("bump.inc"))
        dap = self.launch(project, breakpoints={"prog.asm": [9]}, stopOnEntry=False)
        dap.event("stopped")
        dap.stop("stepIn")
        source = self.frame(dap)["source"]
        self.assertEqual(source["name"], "bump.inc")
        self.assertNotIn("path", source)
        content = dap.ok("source", {"source": source, "sourceReference": source["sourceReference"]})["content"]
        self.assertEqual(content.splitlines()[1].split(";")[0].rstrip(), "Bump:   INC 1800H")


class Breakpoints(Session):
    """Where source, function and instruction break points land and what they stop."""

    def test_source_lines_land_on_code_or_say_why_not(self):
        dap = self.fixture()
        placed = dap.ok("setBreakpoints", {"source": {"path": self.path("prog.asm")},
                                           "breakpoints": [{"line": 1}, {"line": 8}, {"line": 14}, {"line": 40}]})
        got = [(b["verified"], b.get("line"), b.get("message")) for b in placed["breakpoints"]]
        self.assertEqual(got, [(True, 3, None), (True, 9, None), (True, 16, None),
                               (False, None, "No code at line 40 of prog.asm or after it.")])
        other = dap.ok("setBreakpoints", {"source": {"path": self.path("other.asm")}, "breakpoints": [{"line": 3}]})
        self.assertEqual(other["breakpoints"][0]["message"],
                         "other.asm is not a source file of the project's listing.")
        self.assertFalse(other["breakpoints"][0]["verified"])
        # Replacing a file's break points leaves only the new ones.
        dap.ok("setBreakpoints", {"source": {"path": self.path("prog.asm")}, "breakpoints": [{"line": 10}]})
        self.assertEqual(dap.stop("continue")["reason"], "breakpoint")
        self.assertEqual(self.where(dap), ("prog.asm", 10))

    def test_function_and_instruction_break_points(self):
        dap = self.fixture()
        functions = dap.ok("setFunctionBreakpoints", {"breakpoints": [{"name": "Bump"}, {"name": "Nothing"}]})
        self.assertEqual([(b["verified"], b.get("line")) for b in functions["breakpoints"]], [(True, 2), (False, None)])
        self.assertEqual(functions["breakpoints"][1]["message"],
                         "The map has no symbol \"Nothing\" with an address of the chip.")
        body = dap.stop("continue")
        self.assertEqual((body["reason"], body["hitBreakpointIds"]), ("breakpoint", [functions["breakpoints"][0]["id"]]))
        self.assertEqual(self.where(dap), ("bump.inc", 2))
        dap.ok("setFunctionBreakpoints", {"breakpoints": []})
        instructions = dap.ok("setInstructionBreakpoints", {"breakpoints": [{"instructionReference": "0x800f"},
                                                                            {"instructionReference": "0x8000",
                                                                             "offset": 0x10000}]})
        self.assertEqual([b["verified"] for b in instructions["breakpoints"]], [True, False])
        self.assertEqual(dap.stop("continue")["reason"], "breakpoint")
        self.assertEqual(self.where(dap), ("prog.asm", 11))

    def test_a_break_point_set_while_running_stops_the_run(self):
        dap = self.fixture(stopOnEntry=False, realtime=False)
        time.sleep(0.2)
        mark = len(dap.events)
        dap.ok("setBreakpoints", {"source": {"path": self.path("bump.inc")}, "breakpoints": [{"line": 3}]})
        self.assertEqual(dap.event("stopped", mark)["body"]["reason"], "breakpoint")
        self.assertEqual(self.where(dap), ("bump.inc", 3))


class Conditions(Session):
    """Conditions, hit counts and log messages on break points, in the debugger's expression language."""

    def stops(self, dap, count):
        """[1800H] at each of the next `count` stops, which must be break points."""
        seen = []
        for _ in range(count):
            self.assertEqual(dap.stop("continue")["reason"], "breakpoint")
            seen.append(self.memory(dap, 0x1800, 1)[0])
        return seen

    def test_a_condition_skips_the_hits_where_it_is_false(self):
        dap = self.fixture()
        placed = dap.ok("setBreakpoints", {"source": {"path": self.path("prog.asm")},
                                           "breakpoints": [{"line": 10, "condition": "[1800H] == 3 || w[1800H] == 0405H"}]})
        self.assertTrue(placed["breakpoints"][0]["verified"])
        self.assertEqual(self.stops(dap, 2), [3, 5])  # [1801H] is one behind at line 10
        self.assertEqual(self.where(dap), ("prog.asm", 10))
        # A function break point's condition may name the map's symbols.
        dap.ok("setBreakpoints", {"source": {"path": self.path("prog.asm")}, "breakpoints": []})
        dap.ok("setFunctionBreakpoints", {"breakpoints": [{"name": "Bump", "condition": "[1800H] >= 7 && PC == Bump"}]})
        self.assertEqual(self.stops(dap, 2), [7, 8])
        self.assertEqual(self.where(dap), ("bump.inc", 2))

    def test_hit_conditions_count_the_hits_whose_condition_holds(self):
        cases = [
            ({"hitCondition": "%2"}, [1, 3, 5]),
            ({"hitCondition": ">= 3"}, [2, 3, 4]),
            ({"hitCondition": "4"}, [3]),
            ({"hitCondition": "2", "condition": "[1800H] >= 4"}, [5]),
            ({"hitCondition": "%3", "condition": "([1800H] & 1) == 0"}, [4, 10]),
        ]
        for rule, expected in cases:
            dap = self.fixture()
            dap.ok("setBreakpoints", {"source": {"path": self.path("bump.inc")}, "breakpoints": [dict(line=2, **rule)]})
            self.assertEqual(self.stops(dap, len(expected)), expected, rule)
            # An exact count stops once: the run goes on past it.
            if len(expected) == 1:
                dap.ok("continue", {"threadId": 1})
                time.sleep(0.3)
                self.assertEqual(dap.stop("pause")["reason"], "pause")
            # The same rule sent again keeps its count; a changed one starts from 0.
            dap.ok("setBreakpoints", {"source": {"path": self.path("bump.inc")}, "breakpoints": [dict(line=2, **rule)]})
            if rule == {"hitCondition": "%2"}:
                self.assertEqual(self.stops(dap, 1), [7])
                dap.ok("setBreakpoints", {"source": {"path": self.path("bump.inc")},
                                          "breakpoints": [{"line": 2, "hitCondition": "%3"}]})
                self.assertEqual(self.stops(dap, 1), [10])

    def test_a_restart_counts_the_hits_from_0_again(self):
        dap = self.fixture()
        dap.ok("setBreakpoints", {"source": {"path": self.path("bump.inc")},
                                  "breakpoints": [{"line": 2, "hitCondition": "2"}]})
        self.assertEqual(self.stops(dap, 1), [1])
        mark = len(dap.events)
        dap.ok("restart")
        self.assertEqual(dap.event("stopped", mark)["body"]["reason"], "entry")
        self.assertEqual(self.stops(dap, 1), [1])

    def test_a_log_point_writes_its_message_and_does_not_stop(self):
        dap = self.fixture()
        dap.ok("setBreakpoints", {"source": {"path": self.path("bump.inc")},
                                  "breakpoints": [{"line": 3, "logMessage": "bump {[1800H]:d} A={A} {{{Main}}}"}]})
        dap.ok("setBreakpoints", {"source": {"path": self.path("prog.asm")}, "breakpoints": [{"line": 11}]})
        for count, a in ((1, "00H"), (2, "01H")):
            mark = len(dap.events)
            self.assertEqual(dap.stop("continue")["reason"], "breakpoint")
            self.assertEqual(self.where(dap), ("prog.asm", 11))
            outputs = [e["body"] for e in dap.events[mark:] if e["event"] == "output"]
            self.assertEqual(outputs, [{"category": "console", "output": "bump %d A=%s {800BH}\n" % (count, a)}])
            # The message comes before the stop that follows it.
            kinds = [e["event"] for e in dap.events[mark:] if e["event"] in ("output", "stopped")]
            self.assertEqual(kinds, ["output", "stopped"])

    def test_a_bad_rule_leaves_its_break_point_unverified_with_the_parsers_message(self):
        dap = self.fixture()
        placed = dap.ok("setBreakpoints", {"source": {"path": self.path("prog.asm")}, "breakpoints": [
            {"line": 9, "condition": "A == lop"},
            {"line": 10, "hitCondition": "twice"},
            {"line": 11, "logMessage": "A={A +}"},
            {"line": 12, "condition": "A == 1"},
        ]})
        got = [(b["verified"], b.get("message")) for b in placed["breakpoints"]]
        self.assertEqual(got, [(False, "Condition: unknown symbol 'lop' at 5"),
                               (False, "Hit count: a hit count is a number from 1 at 0"),
                               (False, got[2][1]),
                               (True, None)])
        self.assertTrue(got[2][1].startswith("Log: ") and " at " in got[2][1], got[2][1])
        functions = dap.ok("setFunctionBreakpoints", {"breakpoints": [{"name": "Bump", "condition": "(A"}]})
        self.assertFalse(functions["breakpoints"][0]["verified"])
        self.assertTrue(functions["breakpoints"][0]["message"].startswith("Condition: "))
        # Only the good one is in place: the run passes lines 9 to 11 and the subroutine.
        self.assertEqual(dap.stop("continue")["reason"], "breakpoint")
        self.assertEqual(self.where(dap), ("prog.asm", 12))


class DataBreakpoints(Session):
    """Data break points are the machine's watchpoints."""

    def test_what_can_be_watched(self):
        dap = self.fixture()
        info = dap.ok("dataBreakpointInfo", {"name": "1801H"})
        self.assertEqual((info["dataId"], info["accessTypes"]), ("1801H", ["read", "write", "readWrite"]))
        self.assertEqual(dap.ok("dataBreakpointInfo", {"name": "Main"})["dataId"], "800BH")
        cases = [
            ({"name": "A", "variablesReference": 1}, "A is a register of the CPU: only memory can be watched."),
            ({"name": "Nowhere"}, "\"Nowhere\" names no address of the chip to watch."),
        ]
        for arguments, text in cases:
            body = dap.ok("dataBreakpointInfo", arguments)
            self.assertEqual((body["dataId"], body["description"]), (None, text))

    def test_a_data_break_point_stops_after_the_access_and_says_what_it_was(self):
        dap = self.fixture()
        placed = dap.ok("setDataBreakpoints", {"breakpoints": [
            {"dataId": "1801H", "accessType": "write", "condition": "value == 2"},
            {"dataId": "Nowhere"},
            {"dataId": "1800H", "hitCondition": "2"},
        ]})
        got = [(b["verified"], b.get("message")) for b in placed["breakpoints"]]
        self.assertEqual(got[0], (True, None))
        self.assertFalse(got[1][0])
        self.assertTrue(got[1][1])
        self.assertEqual(got[2], (False, "A data break point takes no hit count."))
        body = dap.stop("continue")
        self.assertEqual(body["reason"], "data breakpoint")
        self.assertEqual(body["text"], "Write 1801H: 01H -> 02H by 801BH INC 1801H")
        self.assertEqual(body["description"], body["text"])
        self.assertEqual(self.where(dap), ("prog.asm", 17))  # after the instruction
        # A read watch, met by a single step.
        dap.ok("setDataBreakpoints", {"breakpoints": [{"dataId": "1800H", "accessType": "read"}]})
        for _ in range(8):
            body = dap.stop("stepIn")
            if body["reason"] != "step":
                break
        self.assertEqual(body["reason"], "data breakpoint")
        self.assertTrue(body["text"].startswith("Read 1800H"), body["text"])
        self.assertIn(self.where(dap), (("bump.inc", 3), ("bump.inc", 4)))  # after the INC or the LDA
        dap.ok("setDataBreakpoints", {"breakpoints": []})
        self.assertEqual(dap.stop("stepIn")["reason"], "step")


class TimeTravel(Session):
    """stepBack and reverseContinue on the history of the session's runs, steps and edits."""

    def state(self, dap):
        """What the editor shows of the machine: the registers, the flags, the frames, RAM."""
        return (self.variables(dap, "Registers"), self.variables(dap, "Flags"), self.frames(dap),
                self.memory(dap, 0x1800, 2))

    def test_steps_back_give_the_registers_and_memory_as_they_were(self):
        dap = self.fixture()
        seen = [self.state(dap)]
        for _ in range(24):  # through the subroutine, the BRK and its handler
            dap.stop("stepIn")
            seen.append(self.state(dap))
        for i in range(len(seen) - 2, -1, -1):
            body = dap.stop("stepBack")
            self.assertEqual(body["reason"], "step")
            self.assertEqual(self.state(dap), seen[i], "back to step %d" % i)
        self.assertEqual(self.failure(dap, "stepBack", {"threadId": 1}), "There is no earlier state in the history.")
        # Forward again: the same course.
        for i in range(1, 6):
            dap.stop("stepIn")
            self.assertEqual(self.state(dap), seen[i], "forward to step %d" % i)

    def test_reverse_continue_goes_back_to_each_break_point_stop_then_to_the_start(self):
        dap = self.fixture(breakpoints={"prog.asm": [10]})
        ids = [b["id"] for b in dap.ok("setBreakpoints", {"source": {"path": self.path("prog.asm")},
                                                           "breakpoints": [{"line": 10}]})["breakpoints"]]
        entry = self.state(dap)
        stops = []
        for _ in range(3):
            self.assertEqual(dap.stop("continue")["reason"], "breakpoint")
            stops.append(self.state(dap))
        self.assertEqual([s[3] for s in stops], [b"\x01\x00", b"\x02\x01", b"\x03\x02"])
        dap.stop("next")
        dap.stop("next")
        for k in (2, 1, 0):
            body = dap.stop("reverseContinue")
            self.assertEqual((body["reason"], body["hitBreakpointIds"]), ("breakpoint", ids), k)
            self.assertEqual(self.state(dap), stops[k], "stop %d" % k)
        # No break point before the first stop: the start of the history, the entry.
        body = dap.stop("reverseContinue")
        self.assertEqual((body["reason"], body["text"]), ("entry", "The history reaches no further back."))
        self.assertEqual(self.state(dap), entry)
        self.assertEqual(self.failure(dap, "reverseContinue", {"threadId": 1}),
                         "There is no earlier state in the history.")
        # Forward from there: the first stop again.
        self.assertEqual(dap.stop("continue")["reason"], "breakpoint")
        self.assertEqual(self.state(dap), stops[0])

    def test_reverse_continue_stops_at_the_write_a_data_break_point_stopped_at(self):
        dap = self.fixture()
        dap.ok("setDataBreakpoints", {"breakpoints": [{"dataId": "1801H", "accessType": "write"}]})
        stops = []
        for _ in range(3):  # the set-up's STA, then the handler's INC twice
            body = dap.stop("continue")
            self.assertEqual(body["reason"], "data breakpoint")
            stops.append((body["text"], self.state(dap)))
        self.assertEqual(stops[2][0], "Write 1801H: 01H -> 02H by 801BH INC 1801H")
        for _ in range(5):
            dap.stop("stepIn")
        for k in (2, 1, 0):
            body = dap.stop("reverseContinue")
            self.assertEqual(body["reason"], "data breakpoint", k)
            self.assertEqual((body["text"], self.state(dap)), stops[k], "stop %d" % k)

    def test_edits_are_part_of_the_history(self):
        dap = self.fixture()
        for _ in range(3):
            dap.stop("stepIn")
        before = self.state(dap)
        dap.stop("stepIn")  # STA 1800H
        self.assertEqual(self.memory(dap, 0x1800, 1), b"\x00")
        dap.ok("writeMemory", {"memoryReference": "0x1800", "data": base64.b64encode(b"\x55").decode()})
        scopes = {s["name"]: s["variablesReference"] for s in dap.ok("scopes", {"frameId": 1})["scopes"]}
        dap.ok("setVariable", {"variablesReference": scopes["Registers"], "name": "X", "value": "33H"})
        edited = self.state(dap)
        dap.stop("stepIn")
        dap.stop("stepIn")
        dap.stop("stepBack")
        dap.stop("stepBack")
        self.assertEqual(self.state(dap), edited)
        # One more step back: before the store, and before the edits.
        dap.stop("stepBack")
        self.assertEqual(self.state(dap), before)

    def test_restart_begins_a_new_history(self):
        dap = self.fixture()
        dap.stop("stepIn")
        mark = len(dap.events)
        dap.ok("restart")
        self.assertEqual(dap.event("stopped", mark)["body"]["reason"], "entry")
        self.assertEqual(self.failure(dap, "stepBack", {"threadId": 1}), "There is no earlier state in the history.")


class Errors(Session):
    """Simulation errors stop the program with their own text."""

    def test_an_undefined_opcode_stops_with_its_message(self):
        project = self.assemble("bad", "        ORG 8000H\nReset:  JMP 8123H\n        ORG 8123H\n        DB 02H\n"
                                       "        ORG 0FFFCH\n        DW Reset\n        DW Reset\n")
        dap = self.launch(project, stopOnEntry=False)
        body = dap.event("stopped")["body"]
        message = "Error instruction (OP code) at address 8123H."
        self.assertEqual((body["reason"], body["text"]), ("exception", message))
        info = dap.ok("exceptionInfo", {"threadId": 1})
        self.assertEqual((info["exceptionId"], info["description"], info["breakMode"]),
                         ("INVALID_OPCODE", message, "always"))
        frame = self.frame(dap)
        self.assertEqual(frame["instructionPointerReference"], "0x8123")
        # Stepping on meets the same fault, and says so again.
        body = dap.stop("stepIn")
        self.assertEqual((body["reason"], body["text"]), ("exception", message))

    def test_a_write_into_rom_stops_with_the_memory_access_message(self):
        project = self.assemble("rom", "        ORG 8000H\nReset:  LDA #12H\n        STA 9000H\nDone:   BRA Done\n"
                                       "        ORG 0FFFCH\n        DW Reset\n        DW Reset\n")
        dap = self.launch(project)
        dap.stop("stepIn")
        body = dap.stop("stepIn")
        self.assertEqual(body["reason"], "exception")
        self.assertEqual(body["text"], "Memoary access error.\r\n9000H only allow \"Read and Program\". \n"
                                       "But your operation is \"Write\"")
        self.assertEqual(dap.ok("exceptionInfo", {"threadId": 1})["details"]["typeName"], "Memory Access Error!!")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("group")
    for option in ("dap", "zqasm", "demo", "demo-source", "stand-ins", "sound", "zqdata"):
        parser.add_argument("--" + option, required=True)
    global PATHS
    PATHS, rest = parser.parse_known_args()
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(globals()[PATHS.group])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
