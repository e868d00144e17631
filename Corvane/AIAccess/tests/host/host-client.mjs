// An AI app against the app's MCP host: the official MCP TypeScript SDK's stdio client starts
// corvane-mcp, which reaches the host (aiaccess_test_host) over the socket.
//
//   node host-client.mjs <fixtures/mcp folder> <corvane-mcp> <aiaccess_test_host>
//
// Everything happens in a private runtime and data folder. Exits 0 when every check holds.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { pathToFileURL } from 'node:url';

const [fixtures, bridge, hostProgram] = process.argv.slice(2);
const sdk = createRequire(path.join(fixtures, 'package.json'));
const load = async (name) => import(pathToFileURL(sdk.resolve(name)).href);
const { Client } = await load('@modelcontextprotocol/sdk/client/index.js');
const { StdioClientTransport, getDefaultEnvironment } = await load('@modelcontextprotocol/sdk/client/stdio.js');

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'corvane-mcp-host-'));
const runtime = path.join(scratch, 'run');
fs.mkdirSync(runtime, { mode: 0o700 });
fs.mkdirSync(path.join(scratch, 'home'));
const env = { ...getDefaultEnvironment(), HOME: path.join(scratch, 'home'), XDG_RUNTIME_DIR: runtime };

// The host, and a way to send it a command and wait for its "ok".
const host = spawn(hostProgram, [bridge, path.join(scratch, 'support')], { env, stdio: ['pipe', 'pipe', 'inherit'] });
const hostLines = readline.createInterface({ input: host.stdout });
const waiting = [];
const prompts = [];
hostLines.on('line', (line) => {
  if (line.startsWith('prompt ')) prompts.push(line.slice(7));
  else waiting.shift()?.(line);
});
const next = () => new Promise((resolve) => waiting.push(resolve));
const command = async (text) => {
  const reply = next();
  host.stdin.write(text + '\n');
  assert.equal(await reply, 'ok');
};

async function connect(name = 'host-test') {
  const transport = new StdioClientTransport({ command: bridge, args: [], env, stderr: 'pipe' });
  const client = new Client({ name, version: '1.0.0' });
  await client.connect(transport);
  return { client, transport };
}

const toolNames = async (client) => (await client.listTools()).tools.map((tool) => tool.name).sort();
const textOf = (result) => result.content.map((item) => item.text).join('');

let failed = false;
try {
  assert.equal(await next(), 'ready');

  // A new app: the person allows metadata only; it sees the metadata tools.
  await command('answer readMetadata');
  const first = await connect();
  assert.equal(prompts.length, 1);
  assert.match(prompts[0], /^Allow “.*” to use your mail\?$/);
  assert.deepEqual(await toolNames(first.client), ['list_mailboxes', 'list_messages', 'search_messages']);
  const listed = await first.client.callTool({ name: 'list_mailboxes', arguments: {} });
  assert.notEqual(listed.isError, true);

  // The same app again is known: no panel.
  const second = await connect();
  assert.equal(prompts.length, 1);
  assert.deepEqual(await toolNames(second.client), ['list_mailboxes', 'list_messages', 'search_messages']);
  await second.client.close();

  // 120 metadata calls a minute; the clock the test moves opens the window again.
  for (let i = 1; i < 120; i++) {
    const result = await first.client.callTool({ name: 'list_messages', arguments: {} });
    assert.notEqual(result.isError, true, `call ${i}`);
  }
  const limited = await first.client.callTool({ name: 'list_messages', arguments: {} });
  assert.equal(limited.isError, true);
  assert.match(textOf(limited), /^Too many requests\. Try again in \d+ seconds\.$/);
  await command('advance 61');
  assert.notEqual((await first.client.callTool({ name: 'list_messages', arguments: {} })).isError, true);

  // The app lock refuses calls and hides the tools; a new connection is refused.
  await command('lock');
  // (The session offers only the tools the host lists, and while locked it lists none.)
  await assert.rejects(first.client.callTool({ name: 'list_mailboxes', arguments: {} }), /Unknown or disabled tool/);
  assert.deepEqual(await toolNames(first.client), []);
  await assert.rejects(connect(), /This app isn't allowed to use Corvane/);
  await command('unlock');
  assert.deepEqual(await toolNames(first.client), ['list_mailboxes', 'list_messages', 'search_messages']);

  // The kill switch closes the session.
  const closed = new Promise((resolve) => { first.transport.onclose = resolve; });
  await command('kill');
  await closed;
  await assert.rejects(first.client.callTool({ name: 'list_mailboxes', arguments: {} }));
} catch (error) {
  failed = true;
  console.error(error);
} finally {
  host.stdin.end();
  host.kill();
  fs.rmSync(scratch, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
