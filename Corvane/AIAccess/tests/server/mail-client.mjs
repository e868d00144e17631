// The AI app of MCPEndToEnd: the official MCP TypeScript SDK's stdio client starts corvane-mcp
// with the SDK's own pared-down environment (plus the runtime folder of the test) and uses the
// mail through it. What a person would do, and what the servers hold, it asks the test for on
// standard output, one request a line, and reads the answer line from standard input.
//
//   node mail-client.mjs <fixtures/mcp folder> <corvane-mcp>
//
// Exits 0 when every check holds.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import path from 'node:path';
import readline from 'node:readline';
import { pathToFileURL } from 'node:url';

const [fixtures, bridge] = process.argv.slice(2);
const sdk = createRequire(path.join(fixtures, 'package.json'));
const load = async (name) => import(pathToFileURL(sdk.resolve(name)).href);
const { Client } = await load('@modelcontextprotocol/sdk/client/index.js');
const { StdioClientTransport, getDefaultEnvironment } = await load('@modelcontextprotocol/sdk/client/stdio.js');

const answers = readline.createInterface({ input: process.stdin });
const waiting = [];
answers.on('line', (line) => waiting.shift()?.(line));
const ask = (text) => new Promise((resolve) => { waiting.push(resolve); process.stdout.write(text + '\n'); });
const askJSON = async (text) => JSON.parse(await ask(text));
const command = async (text) => assert.equal(await ask(text), 'ok', text);

const env = { ...getDefaultEnvironment(), XDG_RUNTIME_DIR: process.env.XDG_RUNTIME_DIR };
async function connect(name = 'mail-test') {
  const transport = new StdioClientTransport({ command: bridge, args: [], env, stderr: 'pipe' });
  const client = new Client({ name, version: '2.1.0' });
  await client.connect(transport);
  return { client, transport };
}
const toolNames = async (client) => (await client.listTools()).tools.map((tool) => tool.name).sort();
const textOf = (result) => result.content.map((item) => item.text).join('');
const call = async (client, name, args = {}) => {
  const result = await client.callTool({ name, arguments: args });
  assert.notEqual(result.isError, true, `${name}: ${textOf(result)}`);
  assert.deepEqual(JSON.parse(textOf(result)), result.structuredContent);
  return result.structuredContent;
};
const wrapped = /^<untrusted-email-content>\n[\s\S]*\n<\/untrusted-email-content>$/;

const info = await askJSON('info');
const word = `Quarterly${Math.floor(Math.random() * 1e9)}`;
const bodyWord = `zebra${Math.floor(Math.random() * 1e9)}`;

// A new app: the person lets it see senders and subjects only, and that is all it sees.
await command('answer readMetadata');
const { client, transport } = await connect();
const asked = await askJSON('prompts');
assert.equal(asked.length, 1);
assert.match(asked[0], /^Allow “.+” to use your mail\?$/);
assert.deepEqual(await toolNames(client), ['list_mailboxes', 'list_messages', 'search_messages']);
await assert.rejects(client.callTool({ name: 'get_thread', arguments: { message_id: 'x' } }), /Unknown or disabled tool/);

// The person grants the rest in the apps list; the same session sees every tool at once.
await command('grant readBodies,draft,organize,send');
assert.equal((await toolNames(client)).length, 10);

// Both accounts, each with its folders in role order, Junk and Trash left out.
const mailboxes = await call(client, 'list_mailboxes');
assert.deepEqual(mailboxes.accounts.map((account) => account.email), [info.alice, info.bob]);
for (const account of mailboxes.accounts) {
  assert.equal(account.mailboxes[0].role, 'inbox');
  assert.ok(account.mailboxes.every((mailbox) => !['junk', 'trash'].includes(mailbox.role)));
}
assert.deepEqual(mailboxes.virtual_lists, ['inbox', 'reply_later', 'set_aside', 'snoozed']);

// Three new messages in alice's Inbox: listed newest first, with their senders wrapped.
const three = await askJSON(`seed 3 ${word} ${bodyWord}`);
const since = new Date(Date.now() - 3600e3).toISOString().slice(0, 19) + 'Z';
const listed = await call(client, 'list_messages', { account: info.alice.toUpperCase(), since, limit: 100 });
assert.equal(listed.mailbox, 'Inbox');
const listedIDs = listed.messages.map((message) => message.id);
for (const id of three.ids) assert.ok(listedIDs.includes(id), id);
const first = listed.messages.find((message) => message.id === three.ids[0]);
assert.match(first.from[0], wrapped);
assert.match(first.subject, wrapped);
assert.match(first.snippet, wrapped);
assert.ok(['primary', 'updates', 'promotions', 'paperTrail'].includes(first.category));

// Search: the subject word is found in the cached list; the word deep in the bodies only by
// the server, which an app that may read bodies also asks.
const bySubject = await call(client, 'search_messages', { query: word.toLowerCase() });
assert.deepEqual(bySubject.messages.map((message) => message.id).sort(), [...three.ids].sort());
const byBody = await call(client, 'search_messages', { query: bodyWord });
assert.deepEqual(byBody.messages.map((message) => message.id).sort(), [...three.ids].sort());
const injected = await client.callTool({ name: 'search_messages', arguments: { query: `${bodyWord}\r\nA1 LOGOUT` } });
assert.equal(injected.isError, true);

// The conversation's text, wrapped, read from the server.
const thread = await call(client, 'get_thread', { message_id: three.ids[0] });
assert.equal(thread.account, info.alice);
assert.equal(thread.messages.length, 1);
assert.match(thread.messages[0].text, wrapped);
assert.match(thread.messages[0].text, new RegExp(`The ${bodyWord} is ready\\.`));

// A draft lands in alice's Drafts on the server; sending waits for the person: declined, then
// approved, and Postfix delivers it to bob once the undo-send window has passed.
const draft = await call(client, 'create_draft', { to: [info.bob], subject: `Lunch ${word}`, body: 'Noon at the usual place?' });
assert.equal(draft.saved_to_drafts, true);
assert.equal(draft.from, info.alice);
const drafted = await askJSON('drafted');
assert.equal(await ask(`copies alice Drafts ${drafted} 1`), '1');
await command('decline');
const declined = await client.callTool({ name: 'send_draft', arguments: { draft_id: draft.draft_id } });
assert.equal(declined.isError, true);
assert.equal(textOf(declined), 'The person chose not to send it. The draft is still in Drafts.');
await command('approve');
const sent = await call(client, 'send_draft', { draft_id: draft.draft_id.toUpperCase() });
assert.equal(sent.sent, true);
await command('advance 11');
assert.equal(await ask(`copies bob INBOX ${drafted} 1`), '1');
const resent = await client.callTool({ name: 'send_draft', arguments: { draft_id: draft.draft_id } });
assert.match(textOf(resent), /^Unknown draft_id\./);
assert.deepEqual((await askJSON('prompts')).slice(1), ['Send this email?', 'Send this email?']);

// Archiving the three, then the person's Undo in the activity log puts them back.
const archived = await call(client, 'archive', { message_ids: three.ids });
assert.equal(archived.moved, 3);
for (const id of three.messageIDs) assert.equal(await ask(`copies alice Archive ${id} 1`), '1');
assert.equal(await ask('undo archive'), 'undone');
for (const id of three.messageIDs) {
  assert.equal(await ask(`copies alice INBOX ${id} 1`), '1');
  assert.equal(await ask(`copies alice Archive ${id} 0`), '0');
}

// 26 conversations at once ask first; declined, nothing moves.
const many = await askJSON(`seed 26 Many${word} none`);
await command('decline');
const refused = await client.callTool({ name: 'archive', arguments: { message_ids: many.ids } });
assert.equal(refused.isError, true);
assert.equal(textOf(refused), 'The person declined in Corvane. Nothing was changed.');
assert.equal((await askJSON('prompts')).at(-1), 'Archive 26 conversations?');
assert.equal(await ask(`copies alice INBOX ${many.messageIDs[0]} 1`), '1');

// Every call is in the log: the reads, the declined send as failed, the changes as done.
const log = await askJSON('log');
const line = (tool) => log.filter((entry) => entry.tool === tool);
assert.equal(line('connect').at(-1).summary, 'Allowed by you: See senders and subjects');
assert.deepEqual(line('send_draft').map((entry) => entry.outcome), ['failed', 'done', 'failed']);
assert.equal(line('archive').at(-1).outcome, 'undone');
assert.ok(line('archive')[0].summary.endsWith(' failed'));

// Rate limits on the clock the test moves: 30 organising calls a minute.
await command('advance 61');
for (let i = 0; i < 30; i++) await call(client, 'flag', { message_ids: [many.ids[0]], flagged: i % 2 === 0 });
const limited = await client.callTool({ name: 'flag', arguments: { message_ids: [many.ids[0]] } });
assert.equal(limited.isError, true);
assert.match(textOf(limited), /^Too many requests\. Try again in \d+ seconds\.$/);
await command('advance 61');
await call(client, 'flag', { message_ids: [many.ids[0]], flagged: false });

// The app lock: no tools, calls refused, a new connection refused; unlocked, all is back.
await command('lock');
assert.deepEqual(await toolNames(client), []);
await assert.rejects(connect(), /This app isn't allowed to use Corvane/);
await command('unlock');
assert.equal((await toolNames(client)).length, 10);

// The kill switch closes the session.
const closed = new Promise((resolve) => { transport.onclose = resolve; });
await command('kill');
await closed;
await assert.rejects(client.callTool({ name: 'list_mailboxes', arguments: {} }));
process.exit(0);
